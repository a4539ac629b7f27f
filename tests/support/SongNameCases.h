#pragma once

#include <QString>

#include <optional>
#include <vector>

// Names a song may arrive under, from a browser, a cloud listing or the file picker alike, and
// the name the store keeps for each; none when the name is refused. Every name is otherwise a
// sound one: one path component with an accepted audio extension.
struct SongNameCase {
    QString situation;
    QString name;
    std::optional<QString> stored;
};

inline std::vector<SongNameCase> songNameCases()
{
    std::vector<SongNameCase> cases {
        { u"a plain name"_qs, u"Song.mp3"_qs, u"Song.mp3"_qs },
        { u"hidden"_qs, u".hidden.mp3"_qs, std::nullopt },
        { u"only an extension"_qs, u".mp3"_qs, std::nullopt },
        { u"a staging file's name"_qs, u".upload-0123abcd.mp3"_qs, std::nullopt },
        { u"a dot inside"_qs, u"a.b.mp3"_qs, u"a.b.mp3"_qs },
        // "…gnp.mp3" shows as "…3pm.png".
        { u"a right-to-left override"_qs, u"Song\u202Egnp.mp3"_qs, std::nullopt },
        { u"composed"_qs, u"Caf\u00E9.mp3"_qs, u"Caf\u00E9.mp3"_qs },
        { u"decomposed"_qs, u"Cafe\u0301.mp3"_qs, u"Caf\u00E9.mp3"_qs },
        // The joiners that emoji are made of stay.
        { u"an emoji with a joiner"_qs, u"\U0001F469\u200D\U0001F3A4.mp3"_qs, u"\U0001F469\u200D\U0001F3A4.mp3"_qs },
        { u"a non-joiner"_qs, u"a\u200Cb.mp3"_qs, u"a\u200Cb.mp3"_qs },
        { u"DEL"_qs, u"a\u007Fb.mp3"_qs, std::nullopt },
        { u"a C1 control"_qs, u"a\u0085b.mp3"_qs, std::nullopt },
    };
    for (char16_t c : { 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069 })
        cases.push_back({ u"direction control U+"_qs + QString::number(c, 16).toUpper(),
            u"a"_qs + QChar(c) + u"b.mp3"_qs, std::nullopt });
    // U+0000 too: a browser or a cloud can send it, though no file name on disk holds it.
    for (char16_t c = 0; c < 0x20; ++c)
        cases.push_back({ u"control U+"_qs + QString::number(c, 16).toUpper().rightJustified(4, u'0'),
            u"a"_qs + QChar(c) + u"b.mp3"_qs, std::nullopt });
    return cases;
}
