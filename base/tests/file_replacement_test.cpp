/*
 * Exercises the file replacement on real files in a temporary directory: which names are accepted,
 * what the directory holds at each stage, and what errors come back. The helpers read, write and
 * count files independently of the class under test.
 */
#include "base/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace {

std::string read_all(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The stream is a temporary object, so the file is flushed and closed by the end of the statement
// and can be read right after.
void write_all(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }

// Hidden names are counted too, which is what lets the tests notice a leftover ".new-" file.
size_t entries(const std::string& dir) {
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir); it != std::filesystem::directory_iterator(); ++it) ++n;
    return n;
}

}  // namespace

// Which names may be replaced.
TEST(FileReplacement, Check) {
    TempDir dir;
    const std::string file = dir.file("f"), link = dir.file("l"), sub = dir.file("d");
    write_all(file, "x");
    // The target is a device, which check refuses when named directly; accepting the link proves
    // that it is not followed.
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    EXPECT_EQ(file_replacement::check(dir.file("new")), 0);
    EXPECT_EQ(file_replacement::check(file), 0);
    EXPECT_EQ(file_replacement::check(link), 0);  // the link itself is replaced
    EXPECT_EQ(file_replacement::check(sub), EISDIR);
    EXPECT_EQ(file_replacement::check("/dev/null"), EPERM);
}

// The old file stays whole until commit, and no temporary file outlives a
// replacement that was dropped.
TEST(FileReplacement, OldFileUntilCommitNothingLeftAfterDiscard) {
    TempDir dir;
    const std::string name = dir.file("out");
    write_all(name, "old");
    {
        file_replacement f;
        ASSERT_TRUE(f.create(name));
        ASSERT_TRUE(f.write_all("new bytes"));
        EXPECT_EQ(read_all(name), "old");
        // The old file and the finished temporary one.
        EXPECT_EQ(entries(dir.path()), 2u);
    }  // dropped without commit
    EXPECT_EQ(read_all(name), "old");
    EXPECT_EQ(entries(dir.path()), 1u);

    ::umask(022);
    // The umask of 022 set above turns the 0666 asked for at creation into 0644, and the rename
    // keeps the mode of the temporary file.
    file_replacement f;
    ASSERT_TRUE(f.create(name));
    ASSERT_TRUE(f.write_all("new bytes"));
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(read_all(name), "new bytes");
    EXPECT_EQ(entries(dir.path()), 1u);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // as a normal create makes it
}

TEST(FileReplacement, ReplaceFileRefusesAndKeeps) {
    TempDir dir;
    int error = 0;
    // check accepts a name that does not exist, even in a missing directory, so this ENOENT comes
    // from create.
    EXPECT_FALSE(replace_file(dir.file("missing/x"), "bytes", error));
    EXPECT_EQ(error, ENOENT);
    // The explicit length keeps the zero byte, which would otherwise end the string after "a".
    EXPECT_TRUE(replace_file(dir.file("x"), std::string("a\0b", 3), error));
    EXPECT_EQ(read_all(dir.file("x")), std::string("a\0b", 3));
}
