/*
 * Checks a proposed song file name for a leading dot, control characters and text direction
 * controls. It also picks which Unicode normalization of a name exists in a folder.
 */
#include "store/SongFileName.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

namespace {
bool isControl(char16_t c)
{
    // C0 controls, DEL and C1 controls.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isDirectionControl(char16_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool exists(const QString& path)
{
    struct stat status;
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}
} // namespace

std::optional<QString> songFileNameFault(const QString& name)
{
    // The checks run in order, so a name that fails several of them reports only the first.
    if (name.startsWith(u'.'))
        return QStringLiteral("a file name cannot begin with \".\"");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return isControl(c.unicode()); }))
        return QStringLiteral("a file name cannot hold control characters");
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return isDirectionControl(c.unicode()); }))
        return QStringLiteral("a file name cannot hold text direction controls");
    return std::nullopt;
}

QString songFileNameIn(const QString& folder, const QString& name)
{
    const QString composed = name.normalized(QString::NormalizationForm_C);
    if (exists(folder + u'/' + composed))
        return composed;
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    // The composed form wins. The decomposed form is used only when it differs and is the one that
    // exists, and when neither exists the composed name is returned.
    return decomposed != composed && exists(folder + u'/' + decomposed) ? decomposed : composed;
}
