/*
 * Table test for sanitizedTransferName. A name is percent-decoded once and cut to its last path
 * component. It becomes empty when that component is empty, . or .., or when it holds a control
 * character before or after decoding. A decoding that fails keeps the name as it came.
 */
#include "import/transfer/TransferName.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferName, KeepsOneSafePathComponent)
{
    // Only a slash, literal or escaped, splits the name: a plus stays a plus and a backslash stays
    // in the name.
    const std::vector<std::pair<QString, QString>> table {
        { u"song.mp3"_qs, u"song.mp3"_qs },
        { u"a/b/x.mp3"_qs, u"x.mp3"_qs },
        { u"../x.mp3"_qs, u"x.mp3"_qs },
        { u"Rock%2FJazz"_qs, u"Jazz"_qs },
        { u"Rock%20Pop"_qs, u"Rock Pop"_qs },
        { u"caf%C3%A9.mp3"_qs, u"café.mp3"_qs },
        { u"a+b.mp3"_qs, u"a+b.mp3"_qs },
        { u"a\\b.mp3"_qs, u"a\\b.mp3"_qs },
        // Decoding that fails keeps the name as it came.
        { u"%"_qs, u"%"_qs },
        { u"100%.mp3"_qs, u"100%.mp3"_qs },
        { u"%FF.mp3"_qs, u"%FF.mp3"_qs },
        // One decoding only.
        { u"%252E%252E"_qs, u"%2E%2E"_qs },
        { u""_qs, u""_qs },
        { u"."_qs, u""_qs },
        { u".."_qs, u""_qs },
        { u"%2E%2E"_qs, u""_qs },
        { u"a/.."_qs, u""_qs },
        { u"dir/"_qs, u""_qs },
        { u"/"_qs, u""_qs },
        { u"%2F"_qs, u""_qs },
        { u".hidden.mp3"_qs, u".hidden.mp3"_qs },
        // Control characters, escaped or not, anywhere in the name.
        { u"x.html%00.mp3"_qs, u""_qs },
        { QString::fromUtf8("x.html\0.mp3", 11), u""_qs },
        { u"x%0D%0A.mp3"_qs, u""_qs },
        { u"a\nb.mp3"_qs, u""_qs },
        { u"tab\t.mp3"_qs, u""_qs },
        { u"del%7F.mp3"_qs, u""_qs },
        { u"bad%0A/ok.mp3"_qs, u""_qs },
        { u"%FF\r.mp3"_qs, u""_qs },
    };
    for (const auto& [name, expected] : table)
        EXPECT_EQ(sanitizedTransferName(name), expected) << name.toStdString();
}

} // namespace
