// The engine core's rules that scene data runs into: the URL opener takes http and https
// only, list fields check their indices, layer names keep the built-in ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/layers.h"
#include "engine/core/list.h"
#include "engine/core/log.h"

using namespace korvel;

namespace {

// Checks three separate core rules through their public calls: which addresses reach the installed
// URL opener, which indices a List accepts, and how layer names map to numbers and masks. The
// opener and the layer names are process-wide state, so the tests that change them put them back
// at the end. Refusals show up differently in each: a false result with a logged warning, an
// EngineError, or a false or -1 result.
TEST(URLOpener, OpensHttpAndHttpsAddressesOnly) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.org/page?a=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},  // the scheme in any case
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https:/example.org", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},          // a space could split a command line
        {"https://example.org/\n--flag", false},     // a control character
        {std::string("https://example.org/\0x", 21), false},
    };
    std::vector<std::string> handed;
    // The opener captures a local by reference, so it must be replaced before this test returns.
    Application::SetURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        handed.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
        if (c.opened) {
            EXPECT_EQ(handed, std::vector<std::string>{c.url});
            EXPECT_EQ(Application::lastOpenedURL(), c.url);
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        } else {
            EXPECT_TRUE(handed.empty());
            // A refused address must not overwrite the last opened one, which at the first refusal
            // is still the upper-case address.
            EXPECT_NE(Application::lastOpenedURL(), c.url);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an http or https address"));
        }
    }
    // The opener's own failure is reported.
    Application::SetURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.org/down"));
    Application::SetURLOpener({});
}

TEST(ListField, AnIndexOutOfRangeIsAnEngineErrorNamingIt) {
    List<int> list{1, 2, 3};
    EXPECT_EQ(list[2], 3);
    // Covers one below, one past the end, and a value whose low 32 bits are zero: cut to 32 bits,
    // 1 << 40 would pass as index 0.
    for (long long i : {-1LL, 3LL, 1LL << 40}) {
        try {
            (void)list[i];
            ADD_FAILURE() << "no error for index " << i;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), "index " + std::to_string(i) + " is out of range of a list of 3");
        }
    }
    // Const access goes through the same range check, and an empty list has no valid index at all.
    const List<int> empty;
    EXPECT_THROW((void)empty[0], EngineError);
}

TEST(LayerNames, BuiltInNamesStayAndUnknownNamesAreNoLayer) {
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::kIgnoreRaycast);
    EXPECT_FALSE(Layers::SetName(5, "Cars"));  // built in
    // Just past the last layer: numbers run from 0 to 31, one for each bit of a 32-bit mask.
    EXPECT_FALSE(Layers::SetName(32, "Cars"));
    EXPECT_FALSE(Layers::SetName(-1, "Cars"));
    EXPECT_TRUE(Layers::SetName(8, "Cars"));
    EXPECT_EQ(Layers::NameToLayer("Cars"), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Cars");
    EXPECT_EQ(Layers::LayerToName(40), "");
    EXPECT_EQ(Layers::NameToLayer(""), -1);  // unnamed layers are not found by the empty name
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    // An unknown name adds no bit instead of spoiling the mask, so only layer 8 remains: 256.
    EXPECT_EQ(Layers::MaskOf({"Cars", "Nowhere"}).bits, 1u << 8);
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Cars"), -1);
}

}  // namespace
