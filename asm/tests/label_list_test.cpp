#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asm/asm_context.h"
#include "asm/assembler.h"
#include "asm/label_list.h"
#include "asm/name_record.h"
#include "assemble_support.h"

using asmtest::read_file;
using asmtest::temp_folder;

namespace {

class LabelList : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(scratch.create(), 1); }
    temp_folder folder;
    asmtest::captured_output out;
    scratch_file scratch;
};

name_record make(uint16_t serial, uint16_t value, uint16_t line, const std::string& name) {
    name_record r;
    r.set(serial, value, line, name);
    return r;
}

// Finds serial s and checks the whole record came back intact.
void expect_found(LIST& list, uint16_t s, uint16_t value, uint16_t line, const std::string& name) {
    name_record key = make(s, 0, 0, "");
    ASSERT_EQ(list.Search(key.bytes, same_serial), 1) << s;
    const uint8_t* p = list.Current();
    EXPECT_EQ(record_serial(p), s);
    EXPECT_EQ(record_value(p), value);
    EXPECT_EQ(record_line(p), line);
    EXPECT_EQ(std::string(record_name(p)), name);
    name_record by_name = make(0, 0, 0, name);
    ASSERT_EQ(list.Search(by_name.bytes, same_name), 1) << name;
    EXPECT_EQ(record_serial(list.Current()), s);
}

std::string bytes_of(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(char(b));
    return s;
}

}  // namespace

// 100 records of 30 bytes fill a 3000-byte block exactly; the last one ends
// in the block's last bytes and must survive the write and the reload.
TEST_F(LabelList, FullBlockRecordsSurviveWriteAndReload) {
    LIST list(scratch, 3000, out.file());
    ASSERT_TRUE(list.ok());
    auto name = [](int i) { return "label" + std::to_string(1000 + i); };  // 9 characters
    for (int i = 1; i <= 250; ++i) {
        name_record r = make(uint16_t(i), uint16_t(0x100 + i), uint16_t(i * 3), name(i));
        ASSERT_EQ(list.Add(r.bytes, name_record_size), 1) << i;
    }
    EXPECT_EQ(list.blocks(), 3);
    for (int i : {1, 99, 100, 101, 200, 201, 250})
        expect_found(list, uint16_t(i), uint16_t(0x100 + i), uint16_t(i * 3), name(i));
    // Adding after searches goes on in the tail block.
    name_record r = make(251, 7, 8, "tail");
    ASSERT_EQ(list.Add(r.bytes, name_record_size), 1);
    expect_found(list, 251, 7, 8, "tail");
    expect_found(list, 100, 0x164, 300, name(100));
    name_record missing = make(0, 0, 0, "nowhere");
    EXPECT_EQ(list.Search(missing.bytes, same_name), 0);
    EXPECT_EQ(out.text(), "");
}

TEST_F(LabelList, ScratchFileLayout) {
    LIST a(scratch, 60, out.file());
    LIST b(scratch, 60, out.file());
    name_record r1 = make(1, 0x1234, 5, "ab"), r2 = make(2, 0x0102, 6, "cd"), r3 = make(3, 9, 7, "ef");
    name_record q1 = make(1, 0xBEEF, 0x1FF, "x");
    ASSERT_EQ(a.Add(r1.bytes, name_record_size), 1);
    ASSERT_EQ(a.Add(r2.bytes, name_record_size), 1);
    ASSERT_EQ(a.Add(r3.bytes, name_record_size), 1);  // 23 bytes > 14 free: block 2
    ASSERT_EQ(b.Add(q1.bytes, name_record_size), 1);
    ASSERT_EQ(a.Search(r3.bytes, same_name), 1);  // writes a's block 2
    ASSERT_EQ(b.Search(q1.bytes, same_name), 1);  // writes b's block 1

    std::string file(11 + 3 * 78, '\0');
    ASSERT_EQ(scratch.read_at(0, reinterpret_cast<uint8_t*>(file.data()), file.size()), 1);
    uint8_t beyond = 0;
    EXPECT_EQ(scratch.read_at(long(file.size()), &beyond, 1), 0);  // nothing after the third image
    EXPECT_EQ(file.substr(0, 11), " class one ");
    auto image = [&](int k) { return file.substr(11 + 78 * k, 78); };
    // header: number, state, tail, free, last, found; then the records
    // (previous, next, tag, deleted, size, payload); links are image offsets.
    std::string a1 = bytes_of({1,  0, 1, 0, 0, 0, 14, 0, 0, 0, 41, 0, 0,    0,    0,    0, 0,   0,   0,   0,  0, 0,
                               41, 0, 0, 0, 0, 0, 0,  0, 9, 0, 1,  0, 0x34, 0x12, 5,    0, 'a', 'b', 0,   18, 0, 0,
                               0,  0, 0, 0, 0, 0, 0,  0, 0, 9, 0,  2, 0,    0x02, 0x01, 6, 0,   'c', 'd', 0});
    a1.resize(78, '\0');
    EXPECT_EQ(image(0), a1);
    std::string a2 = bytes_of({2, 0, 1, 0, 1, 0, 37, 0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0,   0,   0, 0,
                               0, 0, 0, 0, 0, 0, 0,  0, 0, 9, 0,  3, 0, 9, 0, 7, 0, 'e', 'f', 0});
    a2.resize(78, '\0');
    EXPECT_EQ(image(1), a2);
    std::string b1 = bytes_of({1, 0, 1, 0, 1, 0, 38, 0, 0, 0, 18, 0, 0, 0, 0,    0,    0,    0,    0,   0,
                               0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 8,  0, 1, 0, 0xEF, 0xBE, 0xFF, 0x01, 'x', 0});
    b1.resize(78, '\0');
    EXPECT_EQ(image(2), b1);
}

TEST_F(LabelList, FullListRefusesWithoutDamage) {
    LIST list(scratch, 3000, out.file());
    int stored = 0;
    for (int i = 1; i < 2000; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "n%03x", i);  // 4 characters: 25 bytes a record
        name_record r = make(uint16_t(i), uint16_t(i), uint16_t(i), name);
        if (!list.Add(r.bytes, name_record_size)) break;
        ++stored;
    }
    EXPECT_EQ(stored, 10 * (3000 / 25));
    EXPECT_TRUE(list.full());
    EXPECT_EQ(list.blocks(), 10);
    expect_found(list, 1, 1, 1, "n001");
    expect_found(list, uint16_t(stored), uint16_t(stored), uint16_t(stored), "n4b0");
    EXPECT_EQ(out.text(), "");  // the caller reports, with its line
}

TEST_F(LabelList, RecordTooBigForABlock) {
    LIST list(scratch, 40, out.file());
    name_record big = make(1, 0, 0, std::string(19, 'z'));  // 26 + 14 = 40
    EXPECT_EQ(list.Add(big.bytes, name_record_size), 0);
    EXPECT_EQ(out.text(), "error in size.");
    name_record fits = make(1, 0, 0, std::string(18, 'z'));
    EXPECT_EQ(list.Add(fits.bytes, name_record_size), 1);
}

// A line past the 16-bit field keeps its full number (the record grows by
// eight bytes); shorter lines keep the 7 + name length layout.
TEST(NameRecord, LinesOfAnySizeComeBack) {
    const line_number lines[] = {1, 65534, 65535, 70001, 819202, 2147483653LL, 1LL << 40};
    for (line_number line : lines) {
        name_record r;
        r.set(7, 0x1234, line, "loop");
        EXPECT_EQ(record_line(r.bytes), line);
        EXPECT_EQ(std::string(record_name(r.bytes)), "loop");
        EXPECT_EQ(record_serial(r.bytes), 7);
        EXPECT_EQ(record_value(r.bytes), 0x1234);
        EXPECT_EQ(name_record_size(r.bytes), (line < 65535 ? 7u : 15u) + 4) << line;
    }
}

// A damaged block (a link that loops back, leaves the image or points into
// the header) ends the walk as a scratch-file failure, never in a hang.
TEST_F(LabelList, DamagedBlockIsAnErrorNotAHang) {
    for (uint32_t link : {18u, 41u, 5u, 9999u}) {
        scratch_file file;
        ASSERT_EQ(file.create(), 1);
        LIST list(file, 60, out.file());
        name_record r1 = make(1, 1, 1, "ab"), r2 = make(2, 2, 2, "cd");
        ASSERT_EQ(list.Add(r1.bytes, name_record_size), 1);
        ASSERT_EQ(list.Add(r2.bytes, name_record_size), 1);
        ASSERT_EQ(list.Search(r2.bytes, same_name), 1);  // the block is now at offset 11
        // The second record's next link (at 41 + 4 in the image) is rewritten.
        uint8_t bytes[4] = {uint8_t(link), uint8_t(link >> 8), 0, 0};
        ASSERT_EQ(file.write_at(11 + 41 + 4, bytes, 4), 1);
        name_record missing = make(0, 0, 0, "nowhere");
        EXPECT_EQ(list.Search(missing.bytes, same_name), 0) << link;
        EXPECT_TRUE(list.io_failed()) << link;
    }
}

// Sets TMPDIR for the life of the object.
class tmpdir_set {
public:
    explicit tmpdir_set(const std::string& dir) {
        if (const char* old = getenv("TMPDIR")) old_ = old, had_ = true;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~tmpdir_set() { had_ ? setenv("TMPDIR", old_.c_str(), 1) : unsetenv("TMPDIR"); }

private:
    std::string old_;
    bool had_ = false;
};

// The scratch file lives in TMPDIR without a name: two at once see only
// their own bytes, and nothing is left in any directory.
TEST(LabelScratch, PrivateAndNamelessInTheTemporaryDirectory) {
    temp_folder folder;
    ASSERT_EQ(mkdir("tmp", 0700), 0);
    tmpdir_set tmp(folder.path() + "/tmp");
    scratch_file a, b;
    ASSERT_EQ(a.create(), 1);
    ASSERT_EQ(b.create(), 1);
    const uint8_t mark = 'A';
    ASSERT_GE(a.append(&mark, 1), 0);
    uint8_t got[12] = {};
    ASSERT_EQ(a.read_at(0, got, 12), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 12), " class one A");
    EXPECT_EQ(b.read_at(0, got, 12), 0);  // b holds its header only
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "/tmp"));
    EXPECT_NE(access("mras.tmp", F_OK), 0);
}

TEST(LabelScratch, SourceWithoutLabelsLeavesOnlyTheHeader) {
    temp_folder folder;
    asmtest::write_file("prog.asm", "nop\r\nmvi a,1\r\n");
    asmtest::captured_output out;
    std::vector<line_entry> table(line_table_size);
    std::vector<uint8_t> image(code_image_size);
    uint16_t N = 0, L = 0;
    asm_context ctx("prog.asm", 100, out.file());
    EXPECT_EQ(assemble(table.data(), image.data(), N, L, ctx), 1);
    uint8_t got[12] = {};
    ASSERT_EQ(ctx.scratch.read_at(0, got, 11), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 11), " class one ");
    EXPECT_EQ(ctx.scratch.read_at(0, got, 12), 0);
}

TEST(LabelScratch, ScratchFileCannotBeCreated) {
    temp_folder folder;
    tmpdir_set tmp(folder.path() + "/no such folder");
    auto r = asmtest::assemble_text("nop\r\n");
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.output, "\nне могу создать временный файл mras.tmp\n");
}
