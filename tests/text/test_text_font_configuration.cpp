#include "text/FontFamilies.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace gdf::text;

// LoadFontConfiguration against fontconfig's own first loading, in one process: the
// first calls load it fontconfig's way, and then LoadFontConfiguration replaces it.

namespace {

struct Answers {
    std::vector<FontFamily> families;
    std::vector<std::string> resolved;
    bool operator==(const Answers&) const = default;
};

Answers Ask() {
    Answers answers{FontFamilies(), {}};
    for (const char* name : {"sans-serif", "serif", "monospace", "Arial", "Times New Roman",
                             "Courier New", "No Such Family"}) {
        answers.resolved.push_back(ResolvedFamily(name));
    }
    return answers;
}

// The configuration files fontconfig holds rules of, and how many of them are disabled:
// the templates it reads only for their descriptions.
int DisabledConfigurationFiles() {
    FcConfig* config = FcConfigGetCurrent();
    FcConfigFileInfoIter iter;
    FcConfigFileInfoIterInit(config, &iter);
    int disabled = 0;
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcTrue;
        if (FcConfigFileInfoIterGet(config, &iter, &name, &description, &enabled)) {
            disabled += !enabled;
            FcStrFree(name);
            FcStrFree(description);
        }
    } while (FcConfigFileInfoIterNext(config, &iter));
    return disabled;
}

} // namespace

TEST(TextFontConfiguration, AnswersAsFontconfigsOwnLoading) {
    const Answers ownLoading = Ask();
    ASSERT_TRUE(DisabledConfigurationFiles() > 0);
    ASSERT_EQ(ownLoading.resolved.at(3), "Liberation Sans"); // the tests' alias rules hold

    LoadFontConfiguration();
    ASSERT_EQ(DisabledConfigurationFiles(), 0);
    ASSERT_TRUE(Ask() == ownLoading);
}

TEST(TextFontConfiguration, ConfigurationThatCannotLoadChangesNothing) {
    const Answers before = Ask();
    const char* set = std::getenv("FONTCONFIG_FILE");
    const std::string file = set ? set : "";
    setenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf", 1);
    LoadFontConfiguration();
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    ASSERT_TRUE(Ask() == before);
    ASSERT_FALSE(before.families.empty());
}
