/*
 * Checks line-wise text output and input, and the copy, rename, delete, folder and wildcard
 * operations, against real files in a temporary folder that each test gets anew. Where exact bytes
 * matter, plain QFile helpers write or read them, so the result does not depend on the code under
 * test. Failures are compared by number: errorNumberOf runs a callable and yields the number of
 * the error it raises. A writer or reader has to be opened before use and can be opened again for
 * another file.
 */
#include "platform/runtime/file_ops.h"
#include "platform/runtime/runtime_error.h"
#include "runtime_test_support.h"
#include "support/test_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FileOpsTest : public ::testing::Test {
protected:
    // Only joins the name to the folder; nothing is created or checked, so it also serves for
    // names that must not exist.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Replaces any old contents. The file is closed when the helper returns, so the bytes are
    // there for the next call. A failed ASSERT leaves this helper only, not the calling test.
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, so an empty result does not tell a missing file
    // from an empty one.
    QByteArray readBytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Removes the folder with its contents when the fixture is destroyed, after each test.
    QTemporaryDir dir;
};

TEST_F(FileOpsTest, LinesAreWrittenInUtf8WithCrLf) {
    TextFileWriter writer;
    writer.open(path("export.txt"));
    EXPECT_TRUE(writer.isOpen());
    writer.writeLine(QStringLiteral("Buffalo nickel\t1913"));
    // Without an argument only the line end is written, hence the two CR LF pairs in a row below.
    writer.writeLine();
    writer.writeLine(QString::fromUtf8("Zürich 5 Fr. – €"));
    writer.close();
    EXPECT_FALSE(writer.isOpen());
    // No byte order mark leads the file, and ü, the dash and the euro sign take two, three and
    // three bytes.
    EXPECT_EQ(readBytes("export.txt"),
              QByteArray("Buffalo nickel\t1913\r\n\r\nZ\xc3\xbcrich 5 Fr. \xe2\x80\x93 \xe2\x82\xac\r\n"));

    // Opening again replaces the old contents.
    writer.open(path("export.txt"));
    writer.writeLine(QStringLiteral("x"));
    writer.close();
    EXPECT_EQ(readBytes("export.txt"), QByteArray("x\r\n"));
}

TEST_F(FileOpsTest, ReaderTakesCrLfAndLfLinesAndRaisesPastTheEnd) {
    // One sample covers a leading byte order mark, which must not end up in "one", both kinds of
    // line end, an empty line and a last line without any line end.
    writeBytes("a.rpt", QByteArray("\xEF\xBB\xBFone\r\ntwo\n\r\nlast"));
    TextFileReader reader;
    reader.open(path("a.rpt"));
    QStringList lines;
    while (!reader.atEnd())
        lines << reader.readLine();
    EXPECT_EQ(lines, (QStringList{"one", "two", "", "last"}));
    EXPECT_EQ(errorNumberOf([&] { reader.readLine(); }), Err::InputPastEnd);

    writeBytes("empty.rpt", {});
    // Reuses the reader that has just run past its end; opening must start it afresh on the new
    // file.
    reader.open(path("empty.rpt"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(errorNumberOf([&] { reader.readLine(); }), Err::InputPastEnd);
}

// Lines are buffered; a disk that fills up shows only when they reach the file, at the latest on close.
TEST_F(FileOpsTest, AWriteThatCannotReachTheDiskRaises) {
    // On Linux this device accepts an open but refuses writes for lack of space.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TextFileWriter writer;
    writer.open(QStringLiteral("/dev/full"));
    // Both calls sit in one callable because the error may come from either, depending on when the
    // buffer is written out. Afterwards the writer must count as closed although close() raised.
    EXPECT_EQ(errorNumberOf([&] {
                  writer.writeLine(QStringLiteral("Buffalo nickel"));
                  writer.close();
              }),
              Err::PathFileAccess);
    EXPECT_FALSE(writer.isOpen());
}

TEST_F(FileOpsTest, WhatWasWrittenReadsBack) {
    const QStringList lines{QStringLiteral("[Report]"), QString(), QString::fromUtf8("Wert=1.234,50 €")};
    TextFileWriter writer;
    writer.open(path("round.rpt"));
    for (const QString& line : lines)
        writer.writeLine(line);
    writer.close();
    TextFileReader reader;
    reader.open(path("round.rpt"));
    QStringList read;
    while (!reader.atEnd())
        read << reader.readLine();
    EXPECT_EQ(read, lines);
}

TEST_F(FileOpsTest, ErrorsCarryTheProgramsNumbers) {
    writeBytes("a.txt", "a");
    writeBytes("b.txt", "b");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // The actions run only in the loop below, when a.txt, b.txt and sub are in place, and each is
    // meant to fail, so none alters the folder for the next. A missing file in an existing folder
    // gives FileNotFound, a missing folder PathNotFound, and a folder in the place of a file
    // PathFileAccess.
    const struct {
        const char* what;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"read missing", [&] { TextFileReader().open(path("none.txt")); }, Err::FileNotFound},
        {"read a folder", [&] { TextFileReader().open(path("sub")); }, Err::PathFileAccess},
        {"write in missing folder", [&] { TextFileWriter().open(path("nofolder/x.txt")); }, Err::PathNotFound},
        {"write onto a folder", [&] { TextFileWriter().open(path("sub")); }, Err::PathFileAccess},
        {"write unopened", [&] { TextFileWriter().writeLine(QStringLiteral("x")); }, Err::BadFileName},
        {"delete missing", [&] { FileOps::deleteFile(path("none.txt")); }, Err::FileNotFound},
        {"delete no match", [&] { FileOps::deleteFile(path("none.*")); }, Err::FileNotFound},
        {"copy missing", [&] { FileOps::copyFile(path("none.txt"), path("c.txt")); }, Err::FileNotFound},
        {"copy to missing folder", [&] { FileOps::copyFile(path("a.txt"), path("nofolder/c.txt")); },
         Err::PathNotFound},
        {"rename missing", [&] { FileOps::renameFile(path("none.txt"), path("c.txt")); }, Err::FileNotFound},
        {"rename onto existing", [&] { FileOps::renameFile(path("a.txt"), path("b.txt")); }, Err::FileAlreadyExists},
        {"rename to missing folder", [&] { FileOps::renameFile(path("a.txt"), path("nofolder/a.txt")); },
         Err::PathNotFound},
        {"make existing folder", [&] { FileOps::makeDirectory(path("sub")); }, Err::PathFileAccess},
        {"make in missing folder", [&] { FileOps::makeDirectory(path("nofolder/sub")); }, Err::PathNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf(c.action), c.error) << c.what;
    // A refused rename leaves both files as they were.
    EXPECT_EQ(readBytes("a.txt"), QByteArray("a"));
    EXPECT_EQ(readBytes("b.txt"), QByteArray("b"));
}

TEST_F(FileOpsTest, CopyRenameDeleteAndBackslashPaths) {
    writeBytes("a.txt", "first");
    writeBytes("b.txt", "old");
    // A copy overwrites its target, whereas a rename onto an existing file is refused.
    FileOps::copyFile(path("a.txt"), path("b.txt"));
    EXPECT_EQ(readBytes("b.txt"), QByteArray("first"));
    // Copying a file onto itself must keep it: clearing the target first would destroy the source.
    FileOps::copyFile(path("a.txt"), path("a.txt"));
    EXPECT_EQ(readBytes("a.txt"), QByteArray("first"));

    FileOps::renameFile(path("b.txt"), path("c.txt"));
    EXPECT_FALSE(FileOps::exists(path("b.txt")));
    EXPECT_EQ(readBytes("c.txt"), QByteArray("first"));

    FileOps::makeDirectory(path("images"));
    EXPECT_TRUE(FileOps::isDirectory(path("images")));
    // Backslashes have to be taken as separators. Left alone on Linux, they would be part of one
    // odd file name beside the images folder.
    FileOps::copyFile(path("c.txt"), dir.path() + QStringLiteral("\\images\\c.txt"));
    EXPECT_TRUE(FileOps::exists(path("images/c.txt")));
    FileOps::deleteFile(path("images\\c.txt"));
    EXPECT_FALSE(FileOps::exists(path("images/c.txt")));
    EXPECT_FALSE(FileOps::exists(QString()));
    EXPECT_FALSE(FileOps::isDirectory(path("c.txt")));
}

TEST_F(FileOpsTest, WildcardSearchAndDelete) {
    // The names are near misses of each other: no extension, one digit more, a letter in front, an
    // extension in capitals.
    for (const char* name :
         {"00000042.jpg", "00000042.BMP", "00000042", "000000421.jpg", "00000043.jpg", "x00000042.jpg"})
        writeBytes(QString::fromLatin1(name), "x");
    // This folder matches several patterns but must be neither listed nor deleted, since the
    // search deals in files only.
    QDir(dir.path()).mkdir(QStringLiteral("00000042.dir"));

    // The dot in 00000042.* is required, so the bare 00000042 is left out. A ? takes exactly one
    // character, which admits 42 and 43 but not 000000421.jpg. Case is ignored, so .JPG finds
    // .jpg, and the results come sorted by name.
    const struct {
        const char* pattern;
        QStringList names;
    } cases[] = {
        {"00000042.*", {"00000042.BMP", "00000042.jpg"}},
        {"0000004?.jpg", {"00000042.jpg", "00000043.jpg"}},
        {"*42*.JPG", {"00000042.jpg", "000000421.jpg", "x00000042.jpg"}},
        {"00000042", {"00000042"}},
        {"nothing*", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileOps::findFiles(dir.path(), QString::fromLatin1(c.pattern)), c.names) << c.pattern;
    // A missing folder gives an empty list, not an error.
    EXPECT_EQ(FileOps::findFiles(path("nofolder"), QStringLiteral("*")), QStringList());

    // Removes both the .jpg and the .BMP; the longer number and the bare name do not match and
    // stay.
    FileOps::deleteFile(path("00000042.*"));
    EXPECT_EQ(FileOps::findFiles(dir.path(), QStringLiteral("00000042*")), (QStringList{"00000042", "000000421.jpg"}));
    EXPECT_TRUE(FileOps::isDirectory(path("00000042.dir")));
}

} // namespace
