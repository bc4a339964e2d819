/*
 * Exercises the file layer mostly on real files: reading and writing lines, saves that replace a
 * file as a whole, refusal of unsuitable inputs, code page conversion and the BMP format. Tests
 * that touch the disk use a fixture with a fresh folder for each test, so counting its entries
 * shows whether a save left a temporary behind. errorText yields the message of the error a call
 * throws, for comparison. Some tests change state of the whole process, such as the umask, and so
 * rely on tests running one after another.
 */
#include "Bmp.h"
#include "CodePage.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include "ErrorCode.h"
#include "RefusedInputs.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;
namespace fs = std::filesystem;

namespace {
struct TempDir : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/core-files-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the link tests
    // stay within their folder.
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    void write(const char* name, const std::string& bytes) const { writeFile(path(name), bytes); }
    std::string read(const char* name) const { return readFile(path(name)); }
};

// Asks eof before each read, so empty input gives no lines at all, not one empty line.
std::vector<std::string> allLines(std::string bytes) {
    auto r = TextReader::fromBytes(std::move(bytes));
    std::vector<std::string> lines;
    while (!r.eof())
        lines.push_back(r.readLine());
    return lines;
}

} // namespace

TEST(TextReader, LineEnds) {
    using V = std::vector<std::string>;
    // A line end closes its line and does not open another, so the final CR LF adds no empty third
    // line.
    EXPECT_EQ(allLines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(allLines("a\rb\nc"), (V{"a", "b", "c"})) << "lone CR and lone LF end lines";
    EXPECT_EQ(allLines("a\r\n\r\nb"), (V{"a", "", "b"})) << "empty line kept, last line kept";
    // The literal is split because a \x escape takes in every hex digit that follows; unsplit, the
    // c would become part of the escape.
    EXPECT_EQ(allLines("a\r\nb\x1A"
                       "c\r\n"),
              (V{"a", "b"}))
        << "Ctrl-Z ends the file";
    EXPECT_EQ(allLines("\x1A"
                       "abc"),
              V{});
    EXPECT_EQ(allLines(""), V{});
    EXPECT_EQ(allLines("  spaced  \r\n"), (V{"  spaced  "}));
}

TEST(TextReader, WholeNumbersSkipBlanksAndIgnoreTheRestOfTheLine) {
    auto r = TextReader::fromBytes("\r\n  \t12 rest\r\ntext\r\n-7\r\n+3x");
    // Skips the empty line and the leading blanks, takes 12 and drops the rest of that line, so
    // the next read starts at "text".
    EXPECT_EQ(r.readIntegerLine(), 12);
    EXPECT_EQ(r.readLine(), "text");
    EXPECT_EQ(r.readIntegerLine(), -7);
    // Characters stuck to the digits make the number invalid, while text after a blank, as in "12
    // rest", is ignored.
    EXPECT_EQ(errorText([&] { r.readIntegerLine(); }), "Invalid numeric input");
    auto atEnd = TextReader::fromBytes("5\r\n   \r\n");
    EXPECT_EQ(atEnd.readIntegerLine(), 5);
    EXPECT_EQ(atEnd.readIntegerLine(), 0) << "end of file reads as 0";
}

TEST(TextReader, InvalidWholeNumbers) {
    // 2147483648 and -2147483649 lie one step outside the 32-bit range, whose two ends are
    // accepted below. A UTF-8 byte order mark is not skipped, so it spoils the number.
    for (const char* bytes : {"abc", "2147483648", "-2147483649", "1.5",
                              "\xEF\xBB\xBF"
                              "1",
                              "-"})
        EXPECT_EQ(errorText([&] { TextReader::fromBytes(bytes).readIntegerLine(); }),
                  "Invalid numeric input")
            << bytes;
    EXPECT_EQ(TextReader::fromBytes("-2147483648").readIntegerLine(), INT32_MIN);
    EXPECT_EQ(TextReader::fromBytes("2147483647").readIntegerLine(), INT32_MAX);
}

TEST_F(TempDir, OpenErrors) {
    EXPECT_EQ(errorText([&] { TextReader::open(path("missing")); }), "File not found");
    // A directory can exist and still not be read as a file: opening it is refused, and fileExists
    // answers false for it.
    EXPECT_EQ(errorText([&] { TextReader::open(dir.string()); }), "File access denied");
    EXPECT_FALSE(fileExists(dir.string()));
    write("there", "x");
    EXPECT_TRUE(fileExists(path("there")));
}

TEST_F(TempDir, SaveReplacesTheFileAndLeavesNoTemporary) {
    write("doc.txt", "old");
    TextWriter w;
    w.writeLine("one");
    w.writeLine("");
    saveFileAtomically(path("doc.txt"), w.bytes());
    EXPECT_EQ(read("doc.txt"), "one\r\n\r\n");
    // The one entry is doc.txt itself; a leftover temporary would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(TempDir, FailedSavesKeepTheOldFile) {
    write("doc.txt", "precious");
    // Missing folder: nothing can be created there.
    EXPECT_EQ(errorText([&] { saveFileAtomically(path("nowhere/doc.txt"), "x"); }),
              "File not found");
    // A file-size limit makes the write itself fail half-way.
    std::string err;
    {
        // The text has 16 bytes, so a limit of 4 breaks the write after it has begun. The inner
        // block ends the limit's life before the checks that follow.
        const FileSizeLimit limit(4);
        err = errorText([&] { saveFileAtomically(path("doc.txt"), "longer than four"); });
    }
    EXPECT_EQ(err, "Disk write error");
    EXPECT_EQ(read("doc.txt"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "temporary removed";
}

TEST_F(TempDir, SavesKeepTheUmaskForEveryFileTheProcessCreates) {
    // With this mask a file created with 0666 ends up as 0640, the value expected below.
    const mode_t previous = ::umask(027);
    // Another thread creates files while saves run: none may escape the
    // umask, which a save that sets it to read it would let them.
    std::atomic<bool> stop{false};
    // Only the creator thread touches this vector until it is joined; the checks read it
    // afterwards, so it needs no lock.
    std::vector<mode_t> modes;
    std::thread creator([&] {
        for (int i = 0; !stop; ++i) {
            // The names repeat after 64, but each file is unlinked before the next is opened, so
            // every open creates a new file and the umask applies.
            const std::string name = path("other") + std::to_string(i % 64);
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            struct stat st {};
            // The bound on i keeps the list from growing without end while the saves run.
            if (fd >= 0 && ::fstat(fd, &st) == 0 && i < 100000)
                modes.push_back(st.st_mode & 07777);
            ::close(fd);
            ::unlink(name.c_str());
        }
    });
    // The first save to each of the eight names creates a file, later ones replace it, so both
    // paths run beside the creator thread.
    for (int i = 0; i < 300; ++i)
        saveFileAtomically(path("new.txt") + std::to_string(i % 8), "x");
    stop = true;
    creator.join();
    struct stat st {};
    ASSERT_EQ(::stat(path("new.txt0").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "a new file gets 0666 less the umask";
    for (mode_t mode : modes)
        ASSERT_EQ(mode, 0640u) << "a file created beside a save";

    write("shared.txt", "old");
    ::chmod(path("shared.txt").c_str(), 0604);
    // The mask of 027 is still in force and would take away the read right of others, so a result
    // of 0604 can only come from the old file's mode.
    saveFileAtomically(path("shared.txt"), "new");
    ::umask(previous);
    ASSERT_EQ(::stat(path("shared.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u) << "a replaced file keeps its permissions";
}

// Every reader goes through InputFile: nothing is read before the checks,
// so a FIFO returns at once and /dev/zero takes no memory.
TEST_F(TempDir, ReadersRefuseWhatIsNoRegularFileOrTooLarge) {
    constexpr std::size_t Limit = 1000;
    for (const RefusedInputRow& row : RefusedInputs) {
        SCOPED_TRACE(row.tag);
        const std::string input = makeRefusedInput(row.input, dir.string(), Limit);
        const std::string text = refusedText(row.input, Limit);
        // Each unsuitable input goes through the plain byte reader and the text reader, which must
        // refuse it with the same message.
        EXPECT_EQ(errorText([&] { readFileBytes(input, Limit); }), text);
        EXPECT_EQ(errorText([&] { TextReader::open(input, Limit); }), text);
    }
    EXPECT_EQ(refusedText(RefusedInput::Oversized, 1000), "File too large (over 1 kB)");
    EXPECT_EQ(refusedText(RefusedInput::Oversized, MaxTextFileBytes),
              "File too large (over 16 MB)");
    // The limit itself is still read.
    write("full", std::string(Limit, 'x'));
    // The limit is inclusive: 1000 bytes pass, and only more than that is too large.
    EXPECT_EQ(readFileBytes(path("full"), Limit).size(), Limit);
}

TEST_F(TempDir, ChunksAreReadWhereAsked) {
    write("file", "0123456789");
    InputFile file(path("file"));
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.readAt(3, 4), "3456");
    // Offset 8 of a 10-byte file leaves two bytes of the hundred asked for; an offset past the end
    // gives an empty string, not an error.
    EXPECT_EQ(file.readAt(8, 100), "89") << "fewer at the end";
    EXPECT_EQ(file.readAt(20, 4), "");
}

// A save through a symbolic link writes the file it names, the way editors
// do: the link stays a link, the temporary sits beside the target.
TEST_F(TempDir, SavesOverALinkKeepTheLink) {
    fs::create_directories(dir / "real" / "deeper");
    write("real/deeper/doc.txt", "old");
    ::chmod(path("real/deeper/doc.txt").c_str(), 0604);
    // A relative link to a relative link: each is read from its own folder.
    fs::create_symlink("deeper/doc.txt", dir / "real" / "inner");
    // The chain is doc.txt to real/inner to real/deeper/doc.txt. Reading the second link from the
    // outer folder would look for deeper/doc.txt there and miss the file.
    fs::create_symlink("real/inner", dir / "doc.txt");
    saveFileAtomically(path("doc.txt"), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "doc.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "real" / "inner"));
    EXPECT_EQ(read("real/deeper/doc.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path("real/deeper/doc.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u) << "the target keeps its permissions";
    // The five entries are real, its folder deeper, the document, and the two links; the iterator
    // does not descend through links.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir), {}), 5)
        << "no temporary left in either folder";
}

TEST_F(TempDir, ASaveOverADanglingLinkNamesTheTarget) {
    fs::create_symlink("gone/doc.txt", dir / "doc.txt");
    // The message names the resolved target, not the link, and the save does not create the
    // missing folder or file.
    EXPECT_EQ(errorText([&] { saveFileAtomically(path("doc.txt"), "new"); }),
              "The link's target \"" + path("gone/doc.txt") + "\" does not exist");
    EXPECT_TRUE(fs::is_symlink(dir / "doc.txt"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir), {}), 1);
}

namespace {
// Imitates a system call that fails: it returns -1 and leaves the cause in errno, from which the
// save derives its message.
int refusedMode(int, unsigned) {
    errno = EPERM;
    return -1;
}

// Listing the folder opens a descriptor of its own, which is counted too. Both counts include it,
// so only their comparison means something.
std::size_t openDescriptors() {
    return std::size_t(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}
} // namespace

// Some file systems refuse permissions: the save fails cleanly, leaving
// neither its temporary nor its descriptor.
TEST_F(TempDir, ARefusedModeLeavesNoTemporaryAndNoDescriptor) {
    write("doc.txt", "old");
    const std::size_t before = openDescriptors();
    const ModeCall previous = replaceModeCall(refusedMode);
    const std::string error = errorText([&] { saveFileAtomically(path("doc.txt"), "new"); });
    // Put back before the checks, so that whatever they find, later saves use the earlier call
    // again.
    replaceModeCall(previous);
    EXPECT_EQ(error, "File access denied");
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(read("doc.txt"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST(StartupPath, BackslashesBecomeSeparators) {
    EXPECT_EQ(joinStartupPath("/opt/app", "\\Vortexa.ini"), "/opt/app/Vortexa.ini");
    EXPECT_EQ(joinStartupPath("/opt/app", "\\lang\\cz.lng"), "/opt/app/lang/cz.lng");
    // An empty name gives the bare folder, with no separator added at the end.
    EXPECT_EQ(joinStartupPath("/opt/app", ""), "/opt/app");
}

TEST(CodePage, Utf8PassesAndOtherBytesAreWindows1250) {
    EXPECT_EQ(decodeAnsi("Po\xC4\x8D\xC3\xADt\xC3\xA1m"), "Počítám");
    // 0xE8 would start a three-byte UTF-8 sequence, but 0xED cannot continue one, so the text is
    // taken as Windows-1250 and gives the same word as above.
    EXPECT_EQ(decodeAnsi("Po\xE8\xEDt\xE1m"), "Počítám");
    EXPECT_EQ(decodeAnsi("\x8A\x8E\x9A\x9E"), "ŠŽšž");
    EXPECT_EQ(encodeAnsi("Počítám Ř"), "Po\xE8\xEDt\xE1m \xD8");
    // The euro sign has a place in Windows-1250, at 0x80; a character without one becomes a
    // question mark.
    EXPECT_EQ(encodeAnsi("€ ☺"), "\x80 ?");
    // These bytes are an overlong form of the zero character, which UTF-8 forbids.
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));
}

TEST_F(TempDir, BmpKeepsEveryColour) {
    Bitmap b(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.setPixel(x, y, Colour(0x010203 * (x + 1) + 0x400000 * y));
    saveBmp(path("p.bmp"), b);
    EXPECT_EQ(loadBmp(path("p.bmp")), b);
    const std::string bytes = read("p.bmp");
    ASSERT_EQ(bytes.size(), 54u + 3 * 16);          // rows of 15 bytes padded to 16
    // The rows are stored bottom up. Pixel (0, 2) has the colour 0x010203 + 2 * 0x400000 =
    // 0x810203 with blue in the high byte, hence 81 02 03, right after the 54 header bytes.
    EXPECT_EQ(bytes.substr(54, 3), "\x81\x02\x03"); // bottom-left pixel, blue first
}
