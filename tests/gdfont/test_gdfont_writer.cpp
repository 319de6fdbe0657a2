/*
 * Saves fonts through TGdFontWriter and checks what is left on disk, whether the save succeeds,
 * fails, is dropped or is killed. Tables of rows drive check functions that set up a scratch
 * folder, note its entries, run the save and compare bytes, permission bits and folder entries
 * afterwards. Saves that must run without root's rights, or that change limits of the whole
 * process, happen in a child, which hands back its outcome as a string or, when it is to be
 * killed, reports progress over a pipe. The order matters throughout: the state to compare with is
 * recorded after the set-up and before the child starts.
 */
#include "ChildProgram.h"
#include "FileFixtures.h"
#include "RunInChild.h"
#include "TestMount.h"
#include "TestRows.h"
#include "TestStrings.h"
#include "gdfont/TGdFontWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gdf::files;
using namespace gdf::gdfont;

namespace {

enum Fill { Pattern, Blank };
// How the name written to reaches font.gdf: itself, a link to its full path, or a chain of
// two relative links, as "ln -s font.gdf hop.gdf; ln -s hop.gdf link.gdf" makes them.
enum Link { NoLink, LinkToFile, TwoLinks };
// Most of these shape the folder before the child starts; RelativeName, TooLarge and NotClosed
// change what the child itself does.
enum Scenario {
    MissingFolder,
    UnwritableFolder,
    TargetIsFolder,
    TargetIsPipe,
    ReadOnlyTarget,
    RelativeName,
    TooLarge,
    NotClosed,
    LinkIntoMissingFolder,
    LinkLoop,
};
// Saves over a file that a replacement could not stand for, or on file systems that make
// saving hard.
enum Keeping {
    // The folder gets mode 0555, so no new file can be made beside the target.
    ReadOnlyFolder,
    // A replacement would give the new font to one name and leave the old bytes under the other.
    HardLink,
    // The file belongs to Nobody but to group 0, which the child has no right to give to a new
    // file.
    ForeignGroup,
    // The file stays root's with mode 0666, so the child can write it but could not hand a
    // replacement back to root.
    ForeignOwner,
    FullDiskInPlace,   // no room left before the save
    FillsUpInPlace,    // another program fills the disk while the file is written
    FullDiskReplacing, // no room left, and the file could be replaced
    NoUnnamedFilesFuse,
    NoUnnamedFilesKernel,
};
// Incomplete means a beginning of the new font that is shorter than the whole.
enum Content { NewBytes, OldBytes, Incomplete };

// Serves as user id and as group id.
constexpr uid_t Nobody = 65534;

// A umask that differs from the permission bits of the replaced files below.
constexpr mode_t Umask = 027;

// Cells differ from each other, so that a lost, repeated or reordered cell shows.
std::vector<uint8_t> MakeCell(int index, int size, Fill fill) {
    // A size of 0 gives an empty cell, which the zero-width and zero-height rows rely on.
    std::vector<uint8_t> cell(static_cast<size_t>(size), 0);
    if (fill == Pattern) {
        for (int j = 0; j < size; ++j) {
            // The first 1 sits at byte 0, 3, 1, 4, 2 for indexes 0 to 4, then every fifth byte
            // follows: cell 1 has ones at 3, 8, 13, since 7 + 3 is 10. The series starts over at
            // index 5, so neighbouring cells differ.
            cell[static_cast<size_t>(j)] = (index * 7 + j) % 5 == 0 ? 1 : 0;
        }
    }
    return cell;
}

// Bytes run from 0xA0 to 0xA6, values that MakeCell does not produce, so old bytes left among new
// cells stand out.
std::string OldContent(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(0xA0 + i % 7);
    }
    return bytes;
}

// Follows links, so it reports on the file behind them; a file that cannot be examined gives 0.
mode_t PermissionBits(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string OwnerOf(const struct stat& st) {
    return std::to_string(st.st_uid) + ':' + std::to_string(st.st_gid);
}

// "missing" can never equal a "uid:gid" text, so a lost file fails the comparison.
std::string Owner(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? OwnerOf(st) : "missing";
}

// Needs lstat: stat would follow the link and describe the file behind it.
bool IsSymLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Taken before and after a save: the same inode means the file was written in place or left alone,
// another one means it was replaced.
struct FileId {
    ino_t inode = 0;
    nlink_t links = 0;
    std::string owner;
    mode_t mode = 0;
};

// A missing file gives inode 0, no links and an empty owner.
FileId Identify(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {st.st_ino, st.st_nlink, OwnerOf(st), st.st_mode & 07777};
}

// Writes zeros into a new file until the file system has no room left.
bool FillDisk(const std::string& path) {
    const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) {
        return false;
    }
    const std::vector<char> zeros(64 * 1024, 0);
    ssize_t written = 0;
    // A nearly full disk may accept only part of a block; that still counts as progress, and the
    // loop goes on until a write gets nothing in.
    while ((written = write(handle, zeros.data(), zeros.size())) > 0) {
    }
    // Only "no space left" counts as full; another error, such as a file size limit, returns
    // false. The file stays either way, because it is what holds the space.
    const bool full = written < 0 && errno == ENOSPC;
    close(handle);
    return full;
}

// From here on the kernel answers O_TMPFILE in this process as a file system without unnamed
// files does. False where no such filter can be installed.
bool RefuseUnnamedFiles() {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr uint32_t Arch = AUDIT_ARCH_X86_64;
#else
    constexpr uint32_t Arch = AUDIT_ARCH_AARCH64;
#endif
    // O_TMPFILE contains the O_DIRECTORY bit. Without masking it out, the filter would also refuse
    // plain opens of folders.
    constexpr uint32_t Unnamed = O_TMPFILE & ~O_DIRECTORY;
    // The flags are the third argument of openat, hence index 2 in an array of 8-byte values. The
    // filter loads 32-bit words, and on a little-endian machine the low half, which holds the
    // flags, comes first.
    constexpr uint32_t Flags = offsetof(seccomp_data, args) + 2 * sizeof(uint64_t);
    // Jump counts say how many instructions to skip. Another architecture falls through to the
    // first ALLOW, because its call numbers mean other calls. A call other than openat skips 3 and
    // lands on the last ALLOW; openat without the unnamed-file bit skips 1 to the same place. What
    // remains gets EOPNOTSUPP.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, Flags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, Unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{sizeof filter / sizeof filter[0], filter};
    // Without no_new_privs the kernel takes a filter only from a privileged process, so this comes
    // first. An installed filter cannot be removed, so call this only in a child.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// The bytes TGdFontWriter is given for 224 cells of w x h, as the file should hold them.
std::string NewFont(int w, int h) {
    // Built without the writer, so that the writer's output is compared with something
    // independent. For 12 x 24 the length is 16 + 224 * 288 = 64528 bytes.
    std::string bytes;
    for (int32_t field : {224, 32, w, h}) {
        for (int b = 0; b < 4; ++b) {
            // Lowest byte first: 224 becomes E0 00 00 00.
            bytes.push_back(char(uint32_t(field) >> (8 * b)));
        }
    }
    for (int i = 0; i < 224; ++i) {
        const std::vector<uint8_t> cell = MakeCell(i, w * h, Pattern);
        bytes.append(reinterpret_cast<const char*>(cell.data()), cell.size());
    }
    return bytes;
}

// Every case runs under a umask that differs from the permission bits of the replaced files.
class TGdFontWriterTest : public testing::Test {
protected:
    // The umask belongs to the whole process and passes to forked children, so the old one is put
    // back when the suite ends.
    static void SetUpTestSuite() { FOldUmask = umask(Umask); }
    static void TearDownTestSuite() { umask(FOldUmask); }

private:
    static mode_t FOldUmask;
};

mode_t TGdFontWriterTest::FOldUmask = 0;

struct WritesRow {
    const char* name;
    int nchars;
    int offset;
    int w;
    int h;
    // How many cells are appended, apart from nchars, so that a header with odd values can be
    // written with no cells after it.
    int cells;
    Fill fill;
    int oldSize; // -1: no file of that name yet
    int oldMode;
    Link link;
    std::string header;
    // Written out in the row as a second check beside the bytes collected during the save: 2 x 3
    // gives 16 + 224 * 6 = 1360.
    int64_t size;
    int mode;
};

std::vector<WritesRow> WritesRows() {
    // 0666 without the bits of 027 is 0640.
    const int newMode = 0666 & ~Umask;
    return {
        {"224 cells of 12 x 24", 224, 32, 12, 24, 224, Pattern, -1, 0, NoLink,
         FromHex("E0000000 20000000 0C000000 18000000"), 64528, newMode},
        {"zero width: header alone", 224, 32, 0, 24, 224, Pattern, -1, 0, NoLink,
         FromHex("E0000000 20000000 00000000 18000000"), 16, newMode},
        {"zero height: header alone", 224, 32, 12, 0, 224, Pattern, -1, 0, NoLink,
         FromHex("E0000000 20000000 0C000000 00000000"), 16, newMode},
        {"fields little-endian, negative ones too", 0x12345678, -2, 0, 0x7FFFFFFF, 0, Pattern, -1,
         0, NoLink, FromHex("78563412 FEFFFFFF 00000000 FFFFFF7F"), 16, newMode},
        {"all-background cells are zeros", 224, 32, 12, 24, 224, Blank, -1, 0, NoLink,
         FromHex("E0000000 20000000 0C000000 18000000"), 64528, newMode},
        {"over a longer file, keeping its permission bits", 224, 32, 12, 24, 224, Pattern, 100000,
         0604, NoLink, FromHex("E0000000 20000000 0C000000 18000000"), 64528, 0604},
        {"through a symlink: the file it points to is replaced", 224, 32, 2, 3, 224, Pattern, 5000,
         0600, LinkToFile, FromHex("E0000000 20000000 02000000 03000000"), 1360, 0600},
        {"through a dangling symlink: the file it points to is created", 224, 32, 2, 3, 224,
         Pattern, -1, 0, LinkToFile, FromHex("E0000000 20000000 02000000 03000000"), 1360, newMode},
        {"through two dangling symlinks", 224, 32, 2, 3, 224, Pattern, -1, 0, TwoLinks,
         FromHex("E0000000 20000000 02000000 03000000"), 1360, newMode},
    };
}

void CheckWrites(const WritesRow& row) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string target = dir.FilePath("font.gdf");
    std::vector<std::string> entries{"font.gdf"};
    // Root can give a replaced file back to its owner, so the replacement keeps it too.
    const bool checkOwner = row.oldSize >= 0 && geteuid() == 0;
    if (row.oldSize >= 0) {
        ASSERT_TRUE(
            WriteFile(target, OldContent(size_t(row.oldSize)), static_cast<mode_t>(row.oldMode)));
    }
    if (checkOwner) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    std::string name = target;
    if (row.link == TwoLinks) {
        // A relative link is resolved from the folder that holds it, so these two work wherever
        // the scratch folder is.
        ASSERT_EQ(symlink("font.gdf", dir.FilePath("hop.gdf").c_str()), 0);
        ASSERT_EQ(symlink("hop.gdf", dir.FilePath("link.gdf").c_str()), 0);
        entries.push_back("hop.gdf");
    } else if (row.link == LinkToFile) {
        ASSERT_EQ(symlink(target.c_str(), dir.FilePath("link.gdf").c_str()), 0);
    }
    if (row.link != NoLink) {
        name = dir.FilePath("link.gdf");
        entries.push_back("link.gdf");
        // The lists are compared entry by entry, so the order counts.
        std::sort(entries.begin(), entries.end());
    }

    std::string expected = row.header;
    {
        // The inner block ends the writer's life before the file is read, so the checks cover what
        // its destructor does after Close as well.
        TGdFontWriter writer(name);
        writer.WriteHeader(row.nchars, row.offset, row.w, row.h);
        for (int i = 0; i < row.cells; ++i) {
            std::vector<uint8_t> cell = MakeCell(i, row.w * row.h, row.fill);
            writer.AppendCell(cell);
            expected.append(reinterpret_cast<const char*>(cell.data()), cell.size());
        }
        writer.Close();
    }

    const std::string written = ReadFile(target);
    ASSERT_EQ(int64_t(written.size()), row.size);
    ASSERT_EQ(written, expected);
    // The row with 0604 shows a replacement that follows only the umask: that would come out as
    // 0600.
    ASSERT_EQ(PermissionBits(target), static_cast<mode_t>(row.mode));
    // A temporary file left behind would show as an extra entry.
    ASSERT_EQ(EntriesBelow(dir.Path()), entries);
    if (checkOwner) {
        ASSERT_EQ(Owner(target), "65534:65534");
    }
    if (row.link != NoLink) {
        // The save must go through the link; a rename over the link itself would turn it into a
        // plain file.
        ASSERT_TRUE(IsSymLink(name));
    }
}

struct FailuresRow {
    const char* name;
    Scenario scenario;
    int w;
    int h;
    // Whether a 1000-byte font is there before the save; if so, its bytes and permission bits must
    // survive the failure.
    bool oldFile;
    std::string outcome; // %1: the test's folder
};

const FailuresRow FailuresRows[] = {
    {"missing folder", MissingFolder, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory"},
    {"relative name in a missing folder: the full path is named", RelativeName, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory"},
    {"folder not writable", UnwritableFolder, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Permission denied"},
    {"target is a folder", TargetIsFolder, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Is a directory"},
    {"target is a pipe: no plain file put in its place", TargetIsPipe, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Invalid argument"},
    {"read-only target in a writable folder", ReadOnlyTarget, 12, 24, true,
     "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Permission denied"},
    {"file too large, failing in Close", TooLarge, 12, 24, true,
     "EWriteError: Cannot write file \"%1/fonts/font.gdf\". File too large"},
    {"file too large, failing in AppendCell", TooLarge, 40, 72, true,
     "EWriteError: Cannot write file \"%1/fonts/font.gdf\". File too large"},
    {"destroyed without Close", NotClosed, 12, 24, true, "destroyed without Close"},
    {"dangling link into a missing folder: the file it points to is named", LinkIntoMissingFolder,
     12, 24, false,
     "EFCreateError: Cannot create file \"%1/missing/font.gdf\". No such file or directory"},
    {"link to itself", LinkLoop, 12, 24, false,
     "EFCreateError: Cannot create file \"%1/fonts/font.gdf\". Too many levels of symbolic "
     "links"},
};

// Each case runs in a child, as nobody when the tests run as root, so that permission
// checks apply and the file size limit stays in the child.
void CheckFailures(const FailuresRow& row) {
    const Scenario scenario = row.scenario;
    const int w = row.w, h = row.h;
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    // Error messages name the full path, so the expected text needs the folder with its links
    // resolved.
    const std::string base = CanonicalPath(tempDir.Path());
    const std::string fonts = base + "/fonts";
    const std::string target = fonts + "/font.gdf";
    ASSERT_EQ(mkdir(fonts.c_str(), 0777), 0);
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);
    // mkdir is subject to the umask and would leave 0750, which shuts out the child running as
    // nobody; chmod is not.
    ASSERT_EQ(chmod(fonts.c_str(), 0777), 0);

    const std::string old = OldContent(1000);
    const mode_t oldMode = scenario == ReadOnlyTarget ? 0444 : 0666;
    if (row.oldFile) {
        ASSERT_TRUE(WriteFile(target, old, oldMode));
    }
    // The child's own file, so that a replacement can keep its owner and is not written in
    // place.
    if (row.oldFile && geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    }
    std::string name = target;
    if (scenario == MissingFolder) {
        name = base + "/missing/font.gdf";
    } else if (scenario == RelativeName) {
        name = "missing/font.gdf";
    } else if (scenario == UnwritableFolder) {
        ASSERT_EQ(chmod(fonts.c_str(), 0555), 0);
    } else if (scenario == TargetIsFolder) {
        ASSERT_EQ(mkdir(target.c_str(), 0777), 0);
    } else if (scenario == TargetIsPipe) {
        ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);
    } else if (scenario == LinkIntoMissingFolder) {
        // Resolved from the fonts folder, so it leads to the missing folder beside it, the path
        // the message must name.
        ASSERT_EQ(symlink("../missing/font.gdf", target.c_str()), 0);
    } else if (scenario == LinkLoop) {
        // The link names itself, so following it never ends and the kernel gives up with ELOOP.
        ASSERT_EQ(symlink("font.gdf", target.c_str()), 0);
    }
    // Recorded after the set-up, so a difference later can only come from the save.
    const std::vector<std::string> entries = EntriesBelow(base);

    const std::string result = RunInChild([&]() -> std::string {
        // Done in the child, so the parent's working folder does not change.
        if (scenario == RelativeName && chdir(base.c_str()) != 0) {
            return "cannot enter the test folder";
        }
        if (scenario == TooLarge) {
            // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it
            // lets the write fail with EFBIG, the error the rows expect.
            signal(SIGXFSZ, SIG_IGN);
            // Less than either font of these rows: 64528 bytes for 12 x 24 and 645136 for 40 x 72.
            const rlimit limit{16384, 16384};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Held in an optional so that a failing constructor is caught apart from failing writes,
        // and so that the NotClosed case can destroy the writer at a chosen moment.
        std::optional<TGdFontWriter> writer;
        try {
            writer.emplace(name);
        } catch (const EFCreateError& error) {
            return std::string("EFCreateError: ") + error.what();
        }
        const std::vector<uint8_t> cell = MakeCell(1, w * h, Pattern);
        try {
            writer->WriteHeader(224, 32, w, h);
            for (int i = 0; i < 224; ++i) {
                writer->AppendCell(cell);
            }
            if (scenario == NotClosed) {
                writer.reset();
                return "destroyed without Close";
            }
            writer->Close();
            return "closed";
        } catch (const EWriteError& error) {
            const std::string message = std::string("EWriteError: ") + error.what();
            try {
                // A save that failed once must keep failing: if Close succeeded now, a caller
                // could take a broken save for a good one.
                writer->Close();
                return message + ", yet Close() then succeeded";
            } catch (const EWriteError&) {
                return message;
            }
        }
    });

    ASSERT_EQ(result, ReplaceAll(row.outcome, "%1", base));
    ASSERT_EQ(EntriesBelow(base), entries);
    if (row.oldFile) {
        ASSERT_EQ(ReadFile(target), old);
        ASSERT_EQ(PermissionBits(target), oldMode);
    }
}

struct KeepsRow {
    const char* name;
    Keeping scenario;
    int w;
    int h;
    std::string outcome; // %1: the target's full path
    Content content;
    // True also where the save is refused, since the old file then stays as it was.
    bool sameInode;
    // The expected number of names for the target's inode after the save; 2 only for the hard link
    // row.
    int links;
    friend std::ostream& operator<<(std::ostream& out, const KeepsRow& row) {
        return out << row.name;
    }
};

// The full-disk rows use a 64528-byte font that would fit an empty 256k disk, so the filler is
// what makes them fail. The row that fills up midway uses 645136 bytes on a 2m disk.
std::vector<KeepsRow> KeepsRows() {
    const std::string closed = "closed";
    const std::string full = "EWriteError: Cannot write file \"%1\". No space left on device";
    return {
        {"writable file in a read-only folder: written in place", ReadOnlyFolder, 12, 24, closed,
         NewBytes, true, 1},
        {"hard link: both names get the new font", HardLink, 12, 24, closed, NewBytes, true, 2},
        {"a group the user cannot set: written in place, group kept", ForeignGroup, 12, 24, closed,
         NewBytes, true, 1},
        {"an owner the user cannot set: written in place, owner kept", ForeignOwner, 12, 24, closed,
         NewBytes, true, 1},
        {"in place, disk full before: refused, old bytes kept", FullDiskInPlace, 12, 24, full,
         OldBytes, true, 1},
        {"in place, disk filled up during the write: said to be incomplete", FillsUpInPlace, 40, 72,
         full + "; the file is now incomplete", Incomplete, true, 1},
        {"replacing, disk full: old file kept", FullDiskReplacing, 12, 24, full, OldBytes, true, 1},
        {"FUSE without unnamed files: a named temporary, renamed", NoUnnamedFilesFuse, 12, 24,
         closed, NewBytes, false, 1},
        {"kernel refusing unnamed files: a named temporary, renamed", NoUnnamedFilesKernel, 12, 24,
         closed, NewBytes, false, 1},
    };
}

// Inherits the fixture as well as the parameter, so these cases run under the same umask.
class KeepsTheUsersFile : public TGdFontWriterTest, public testing::WithParamInterface<KeepsRow> {};

struct KilledRow {
    const char* name;
    // Matches the number the child passes to reached() at that stage.
    int point;
};

const KilledRow KilledRows[] = {
    {"writer created", 0},
    {"header written", 1},
    {"half the cells written", 2},
    {"every cell written, not yet closed", 3},
};

// A child saving a 14 MB font is killed with SIGKILL at one point of its save: the old file
// is all that is left.
void CheckKilledSave(const KilledRow& row) {
    const int point = row.point;
    TemporaryFolder dir;
    ASSERT_TRUE(dir.Valid());
    // The child runs as nobody and must be able to create files here.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const std::string target = dir.FilePath("font.gdf");
    const std::string old = OldContent(1000);
    ASSERT_TRUE(WriteFile(target, old, 0644));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), Nobody, Nobody), 0);
    }
    const FileId before = Identify(target);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked by hand because the parent has to kill the child partway through the save.
    const pid_t child = fork();
    ASSERT_TRUE(child >= 0);
    if (child == 0) {
        close(ready[0]);
        // Groups first, the user last: after setuid the process no longer has the right to change
        // its groups.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
            // The child leaves by _exit throughout, so it does not run the parent's destructors,
            // which would remove the scratch folder, or its exit handlers.
            _exit(2);
        }
        // Tells the parent where the save is, and waits there to be killed.
        auto reached = [&](int at) {
            const char c = char(at);
            if (write(ready[1], &c, 1) != 1) {
                _exit(3);
            }
            // pause returns after a handled signal, hence the loop.
            while (at == point) {
                pause();
            }
        };
        try {
            TGdFontWriter writer(target);
            reached(0);
            writer.WriteHeader(224, 32, 255, 255);
            reached(1);
            for (int i = 0; i < 224; ++i) {
                // Checked before the append, so exactly 112 of the 224 cells have been handed
                // over.
                if (i == 112) {
                    reached(2);
                }
                writer.AppendCell(MakeCell(i, 255 * 255, Pattern));
            }
            reached(3);
            writer.Close();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    // While the parent held a write end, read would not report the end of the pipe if the child
    // died early, and the loop below would hang.
    close(ready[1]);
    // Equal to none of the points, so a child that reports nothing fails the check on it below.
    char at = -1;
    // The child reports every stage it passes: for point 2 this reads 0, 1, then 2.
    while (at != char(point) && read(ready[0], &at, 1) == 1) {
    }
    close(ready[0]);
    // A child that has already exited keeps its process id until waitpid, so the signal cannot
    // reach another process.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(at, char(point));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // SIGKILL lets no clean-up code run, so a named temporary file would still be here.
    ASSERT_EQ(EntriesBelow(dir.Path()), std::vector<std::string>{"font.gdf"});
    ASSERT_EQ(ReadFile(target), old);
    ASSERT_EQ(Identify(target).inode, before.inode);
}

} // namespace

TEST_F(TGdFontWriterTest, FileHoldsTheHeaderAndEveryCell) {
    for (const WritesRow& row : WritesRows()) {
        SCOPED_TRACE(row.name);
        // A failed ASSERT leaves only the check function, so the remaining rows still run.
        CheckWrites(row);
    }
}

TEST_F(TGdFontWriterTest, FailedSaveNamesTheFullPathAndTheReason) {
    for (const FailuresRow& row : FailuresRows) {
        SCOPED_TRACE(row.name);
        CheckFailures(row);
    }
}

// Each case saves over an existing font as nobody (when the tests run as root) in a child.
// The file keeps what the user had: its inode and other names where it is written in place,
// its permission bits, owner and group either way; and no other file is left.
TEST_P(KeepsTheUsersFile, ModeOwnerGroupAndLinksStay) {
    const KeepsRow& row = GetParam();
    const Keeping scenario = row.scenario;
    const int w = row.w, h = row.h;
    const bool root = geteuid() == 0;
    if (!root && (scenario == ForeignGroup || scenario == ForeignOwner)) {
        GTEST_SKIP() << "only root can give the test's file an owner or group its user cannot set";
    }
    TemporaryFolder tempDir;
    ASSERT_TRUE(tempDir.Valid());
    const std::string base = CanonicalPath(tempDir.Path());
    const std::string fonts = base + "/fonts";
    const std::string target = fonts + "/font.gdf";
    // Kept in a subfolder of its own, which stays writable when the fonts folder is set to 0555,
    // so the child can create and delete it.
    const std::string filler = fonts + "/spare/filler";
    ASSERT_EQ(mkdir(fonts.c_str(), 0777), 0);
    ASSERT_EQ(chmod(base.c_str(), 0755), 0);

    // Declared after tempDir and therefore destroyed before it, while the folder it is mounted on
    // still exists.
    TestMount mount;
    if (scenario == FullDiskInPlace || scenario == FullDiskReplacing) {
        const std::string why = mount.Tmpfs(fonts, "256k");
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
    } else if (scenario == FillsUpInPlace) {
        const std::string why = mount.Tmpfs(fonts, "2m");
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
    } else if (scenario == NoUnnamedFilesKernel &&
               RunInChild([] { return RefuseUnnamedFiles() ? "filtered" : "unfiltered"; }) !=
                   "filtered") {
        // qemu-user, for one, runs a program's system calls itself and takes no filter.
        GTEST_SKIP() << "no seccomp filter can be installed here";
    } else if (scenario == NoUnnamedFilesFuse) {
        const std::string source = base + "/source";
        ASSERT_EQ(mkdir(source.c_str(), 0777), 0);
        ASSERT_EQ(chmod(source.c_str(), 0777), 0);
        const std::string why = mount.Bindfs(source, fonts);
        if (!why.empty()) {
            GTEST_SKIP() << why;
        }
        // Probes the mounted file system: if an unnamed file can be made, this case would not
        // reach the named temporary it is about.
        const int handle = open(fonts.c_str(), O_TMPFILE | O_RDWR, 0600);
        if (handle >= 0) {
            close(handle);
            GTEST_SKIP() << "this FUSE file system has unnamed files, so it needs no named "
                            "temporary";
        }
    }
    // Has to follow the mounting, which puts another folder, with its own permission bits, over
    // the one made above.
    ASSERT_EQ(chmod(fonts.c_str(), 0777), 0);

    const std::string old = OldContent(1000);
    // Also after the mounting, so that the old font lies on the file system under test.
    ASSERT_TRUE(WriteFile(target, old, scenario == ForeignGroup ? 0664 : 0666));
    if (root && scenario != ForeignOwner) {
        ASSERT_EQ(chown(target.c_str(), Nobody, scenario == ForeignGroup ? 0 : Nobody), 0);
    }
    if (scenario == HardLink) {
        ASSERT_EQ(link(target.c_str(), (fonts + "/other.gdf").c_str()), 0);
    }
    if (scenario == FullDiskInPlace || scenario == FillsUpInPlace ||
        scenario == FullDiskReplacing) {
        ASSERT_EQ(mkdir((fonts + "/spare").c_str(), 0777), 0);
        ASSERT_EQ(chmod((fonts + "/spare").c_str(), 0777), 0);
    }
    if (scenario == FullDiskInPlace || scenario == FullDiskReplacing) {
        // The old font is already there; filling the disk earlier would leave no room for it.
        ASSERT_TRUE(FillDisk(filler));
    }
    // A folder the user cannot write makes the save write in place.
    if (scenario == ReadOnlyFolder || scenario == FullDiskInPlace || scenario == FillsUpInPlace) {
        ASSERT_EQ(chmod(fonts.c_str(), 0555), 0);
    }
    // Taken last, so it includes the filler made above but not one the child makes during the
    // save.
    const FileId before = Identify(target);
    const std::vector<std::string> entries = EntriesBelow(base);

    const std::string result = RunInChild([&]() -> std::string {
        if (scenario == NoUnnamedFilesKernel && !RefuseUnnamedFiles()) {
            return "child: cannot install a seccomp filter";
        }
        std::optional<TGdFontWriter> writer;
        try {
            writer.emplace(target);
        } catch (const EFCreateError& error) {
            return std::string("EFCreateError: ") + error.what();
        }
        try {
            writer->WriteHeader(224, 32, w, h);
            for (int i = 0; i < 224; ++i) {
                // By now 112 cells, 322560 bytes, have been handed to the writer, and the rest
                // finds no room.
                if (scenario == FillsUpInPlace && i == 112 && !FillDisk(filler)) {
                    return "the disk did not fill up";
                }
                writer->AppendCell(MakeCell(i, w * h, Pattern));
            }
            writer->Close();
            return "closed";
        } catch (const EWriteError& error) {
            const std::string message = std::string("EWriteError: ") + error.what();
            if (scenario == FillsUpInPlace) {
                // Gives the room back before Close is tried again, so Close must fail because of
                // the earlier error and not because the disk is still full. It also keeps the
                // filler out of the list of entries compared at the end.
                unlink(filler.c_str());
            }
            try {
                writer->Close();
                return message + ", yet Close() then succeeded";
            } catch (const EWriteError&) {
                return message;
            }
        }
    });
    // Before the assertions, since a failing one returns at once; without write permission here, a
    // user other than root could not delete the files in the folder.
    ASSERT_EQ(chmod(fonts.c_str(), 0777), 0);

    ASSERT_EQ(result, ReplaceAll(row.outcome, "%1", target));
    const std::string expected = NewFont(w, h);
    const std::string written = ReadFile(target);
    if (row.content == NewBytes) {
        ASSERT_EQ(written, expected);
    } else if (row.content == OldBytes) {
        ASSERT_EQ(written, old);
    } else {
        // The size check excludes a complete font, and the prefix check excludes old bytes or
        // cells out of order.
        ASSERT_TRUE(written.size() < expected.size() && expected.starts_with(written))
            << written.size() << " bytes";
    }
    if (scenario == HardLink) {
        ASSERT_EQ(ReadFile(fonts + "/other.gdf"), written);
    }
    const FileId after = Identify(target);
    ASSERT_EQ(after.inode == before.inode, row.sameInode);
    ASSERT_EQ(int(after.links), row.links);
    ASSERT_EQ(after.owner, before.owner);
    // The old modes 0666 and 0664 both have bits that the umask clears, so a replacement created
    // without restoring them would differ.
    ASSERT_EQ(after.mode, before.mode);
    ASSERT_EQ(EntriesBelow(base), entries);
}

INSTANTIATE_TEST_SUITE_P(, KeepsTheUsersFile, testing::ValuesIn(KeepsRows()), RowName());

TEST_F(TGdFontWriterTest, KilledSaveLeavesTheOldFile) {
    for (const KilledRow& row : KilledRows) {
        SCOPED_TRACE(row.name);
        CheckKilledSave(row);
    }
}
