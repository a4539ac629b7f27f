#include "platform/ui/Fonts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QRawFont>

#include <algorithm>
#include <cstdlib>

namespace {
// Each file under :/fonts is named after the face it holds.
const QString fontsFolder = QStringLiteral(":/fonts");

int pixels(qreal points)
{
    return std::max(1, qRound(points));
}

// The app's text face at each weight the resources hold: it stands in for a system font, so
// titles, alerts and prompts read in the same face as the rows.
const std::pair<int, QLatin1String> textFaces[] = {
    { QFont::Normal, QLatin1String("Montserrat-Regular") },
    { QFont::Medium, QLatin1String("Montserrat-Medium") },
    { QFont::DemiBold, QLatin1String("Montserrat-SemiBold") },
    { QFont::Bold, QLatin1String("Montserrat-Bold") },
};

QString textFace(int weight)
{
    const auto nearest = std::min_element(std::begin(textFaces), std::end(textFaces),
        [weight](const auto& a, const auto& b) { return std::abs(a.first - weight) < std::abs(b.first - weight); });
    return nearest->second;
}

// Weight class and italic flag from the face's OS/2 table: a face such as SemiBold also calls
// itself "Regular" of a family of its own, so the names cannot be trusted.
std::pair<QFont::Weight, QFont::Style> weightAndStyle(const QRawFont& font)
{
    const QByteArray os2 = font.fontTable("OS/2");
    if (os2.size() < 64)
        return { QFont::Normal, QFont::StyleNormal };
    const auto byte = [&os2](int at) { return quint16(quint8(os2[at])); };
    const int weightClass = (byte(4) << 8) | byte(5);
    const bool italic = byte(63) & 0x01;
    return { QFont::Weight(std::clamp(weightClass, 1, 1000)), italic ? QFont::StyleItalic : QFont::StyleNormal };
}
} // namespace

Fonts::Fonts()
{
    QDirIterator files(fontsFolder, { QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QStringList families
            = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data));
        if (families.isEmpty()) {
            qWarning("Could not load the font %s", qPrintable(path));
            continue;
        }
        // Several faces share one family; their weight and style tell them apart.
        const auto [weight, style] = weightAndStyle(QRawFont(data, 12));
        faces_.insert(QFileInfo(path).completeBaseName(), Face { families.first(), weight, style });
    }
}

const Fonts::Face* Fonts::face(const QString& name) const
{
    const auto found = faces_.constFind(name);
    return found == faces_.cend() ? nullptr : &*found;
}

Fonts& Fonts::shared()
{
    static Fonts* fonts = new Fonts;
    return *fonts;
}

Fonts* Fonts::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

QFont Fonts::font(const Face& face, qreal size)
{
    QFont font(face.family);
    font.setWeight(face.weight);
    font.setStyle(face.style);
    font.setPixelSize(pixels(size));
    return font;
}

QFont Fonts::custom(const QString& name, qreal size) const
{
    const Face* face = this->face(name);
    return face ? font(*face, size) : system(size);
}

QFont Fonts::system(qreal size, int weight) const
{
    if (const Face* face = this->face(textFace(weight)))
        return font(*face, size);
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(pixels(size));
    return font;
}

QFont Fonts::monospacedFootnote() const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(footnote().pixelSize());
    return font;
}
