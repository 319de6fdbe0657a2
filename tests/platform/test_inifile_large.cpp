#include "FileFixtures.h"
#include "RunInChild.h"

#include "platform/inifile/TIniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace gdf::platform;

namespace {

off_t FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

} // namespace

// A settings file of hundreds of megabytes, most of them lines the program does not know:
// they are kept, and the file is held in memory once while it is read and written back.
// In a child whose data is bounded to what it maps already, the file's size and a quarter
// more: a second copy of the file does not fit.
TEST(TIniFileLarge, LargeFileIsHeldOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory counts as the program's data";
#endif
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string path = dir.FilePath("settings.ini");
    const std::string junk = std::string(999, 'x') + '\n';
    {
        std::ofstream file(path, std::ios::binary);
        file << "[Font]\nSize=10\n[Junk]\n";
        for (int i = 0; i < 200 * 1024; ++i) {
            file << junk;
        }
        file << "[Window]\nLeft=3\n";
    }
    // The child runs as nobody when the tests run as root.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0707), 0);
    ASSERT_EQ(chmod(path.c_str(), 0606), 0);
    const off_t size = FileSize(path);
    ASSERT_GT(size, 0);
    const std::string result = RunInChild([&]() -> std::string {
        const rlim_t bound = rlim_t(MappedData() + size_t(size) + size_t(size) / 4);
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_DATA, &limit) != 0) {
            return "cannot bound the data";
        }
        try {
            TIniFile ini(path);
            const int fontSize = ini.ReadInteger("Font", "Size", 0);
            ini.WriteInteger("Font", "Size", fontSize + 2);
            ini.WriteInteger("Window", "Top", 4);
            ini.UpdateFile();
            return "written " + std::to_string(fontSize);
        } catch (const std::exception& error) {
            return error.what();
        }
    });
    EXPECT_EQ(result, "written 10");
    EXPECT_EQ(FileSize(path), size + 6);
    std::string head(40, '\0');
    std::ifstream(path, std::ios::binary).read(head.data(), std::streamsize(head.size()));
    EXPECT_EQ(head, "[Font]\nSize=12\n[Junk]\n" + std::string(18, 'x'));
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Window", "Left", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 4);
}
