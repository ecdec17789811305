/*
 * Performs file and folder operations and reads and writes text files by lines, turning failures
 * into numbered runtime errors. Paths pass through localPath before they reach Qt, while most
 * error messages show the path as the caller gave it. The operations test their preconditions in a
 * fixed order, and that order decides which error the program sees. TextFileWriter and
 * TextFileReader keep one open file each: open first closes the previous one, and reading or
 * writing a line without an open file raises BadFileName.
 */
#include "file_ops.h"

#include "runtime_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Raises `number` naming the file it is about, as the program's messages show the description.
[[noreturn]] void raiseFor(int number, const QString& path) {
    raiseError(number, standardErrorText(number) + QStringLiteral(": '") + path + QLatin1Char('\''));
}

} // namespace

namespace FileOps {

namespace {

bool hasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The desktop platform's wildcards: * any run of characters, ? one character, letters in any case.
bool matches(QStringView name, QStringView pattern) {
    // starAt remembers the latest "*" and resumeAt the place in the name where its run currently
    // ends. With pattern "a*bc" and name "abbc", the first "b" matches but the second is not "c";
    // the run then grows by one character, matching restarts after the star at the second "b", and
    // "bc" fits.
    qsizetype n = 0, p = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may consist of stars alone, which match
    // an empty run.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool folderOfExists(const QString& path) {
    // A path without a folder is resolved against the current directory, so "x.txt" tests that
    // directory.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

} // namespace

QString localPath(const QString& path) {
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(localPath(path));
}

bool isDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(localPath(path)).isDir();
}

void makeDirectory(const QString& path) {
    const QString local = localPath(path);
    if (!folderOfExists(local))
        raiseFor(Err::PathNotFound, path);
    // Anything already standing at the path, file or folder, is an error. mkdir creates a single
    // level, which is why the parent was tested first.
    if (QFileInfo::exists(local) || !QDir().mkdir(local))
        raiseFor(Err::PathFileAccess, path);
}

void deleteFile(const QString& path) {
    const QString local = localPath(path);
    const QFileInfo info(local);
    QStringList targets;
    if (hasWildcard(info.fileName())) {
        // Wildcards count in the last part of the path only. findFiles lists files, so folders
        // that fit the pattern stay, and the list is complete before the first removal.
        for (const QString& name : findFiles(info.path(), info.fileName()))
            targets << QDir(info.path()).filePath(name);
    } else if (info.isFile() || info.isSymLink()) {
        targets << local;
    }
    if (targets.isEmpty())
        raiseFor(Err::FileNotFound, path);
    // The first file that cannot be removed ends the loop with an error naming that file; those
    // removed before it stay deleted.
    for (const QString& target : targets)
        if (!QFile::remove(target))
            raiseFor(Err::PathFileAccess, target);
}

void copyFile(const QString& source, const QString& target) {
    const QString from = localPath(source);
    const QString to = localPath(target);
    if (!QFileInfo(from).isFile())
        raiseFor(Err::FileNotFound, source);
    if (!folderOfExists(to))
        raiseFor(Err::PathNotFound, target);
    // Copying a file onto itself must stop here, because the next step removes the target and
    // would destroy the source. Canonical paths also catch the same file reached through a link or
    // a relative path.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return;
    // QFile::copy refuses to overwrite, so an existing target is removed first.
    if ((QFileInfo::exists(to) && !QFile::remove(to)) || !QFile::copy(from, to))
        raiseFor(Err::PathFileAccess, target);
}

void renameFile(const QString& from, const QString& to) {
    const QString source = localPath(from);
    const QString target = localPath(to);
    if (!QFileInfo::exists(source))
        raiseFor(Err::FileNotFound, from);
    // An existing target is never replaced, unlike in copyFile.
    if (QFileInfo::exists(target))
        raiseFor(Err::FileAlreadyExists, to);
    if (!folderOfExists(target))
        raiseFor(Err::PathNotFound, to);
    if (!QDir().rename(source, target))
        raiseFor(Err::PathFileAccess, to);
}

QString currentDirectory() {
    return QDir::currentPath();
}

QStringList findFiles(const QString& folder, const QString& pattern) {
    const QDir dir(localPath(folder).isEmpty() ? QStringLiteral(".") : localPath(folder));
    QStringList names;
    // The names are filtered by matches and not by QDir's own name filters, which would read
    // square brackets as character sets. The result holds bare names in name order; callers add
    // the folder themselves.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (matches(name, pattern))
            names << name;
    return names;
}

} // namespace FileOps

// --- text files ---

struct TextFileWriter::Impl {
    QFile file;
    QString path;
};

TextFileWriter::TextFileWriter() : d(std::make_unique<Impl>()) {}

TextFileWriter::~TextFileWriter() {
    // Reached also while another error unwinds the writer's caller; that error is the one to report.
    try {
        close();
    } catch (const RuntimeError&) {
    }
}

void TextFileWriter::open(const QString& path) {
    // This can raise for the previous file if its last lines cannot be flushed, and the new file
    // is then not opened. d->path must still hold the old path at that point, so it is replaced
    // only after a successful open.
    close();
    const QString local = FileOps::localPath(path);
    if (!QFileInfo(QFileInfo(local).absolutePath()).isDir())
        raiseFor(Err::PathNotFound, path);
    d->file.setFileName(local);
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseFor(Err::PathFileAccess, path);
    d->path = path;
}

void TextFileWriter::writeLine(const QString& line) {
    if (!d->file.isOpen())
        raiseError(Err::BadFileName);
    // Line ends are written out as CR LF, and the file is opened without QIODevice::Text, which on
    // Windows would turn each LF into another CR LF.
    const QByteArray bytes = line.toUtf8() + QByteArrayLiteral("\r\n");
    if (d->file.write(bytes) != bytes.size())
        raiseFor(Err::PathFileAccess, d->path);
}

void TextFileWriter::close() {
    if (!d->file.isOpen())
        return;
    // The lines are buffered: a full disk shows only when they are flushed, and QFile::close hides that.
    const bool flushed = d->file.flush();
    // The file is closed before the error is raised, so a later close, such as the destructor's,
    // finds nothing open and does nothing.
    d->file.close();
    if (!flushed)
        raiseFor(Err::PathFileAccess, d->path);
}

bool TextFileWriter::isOpen() const {
    return d->file.isOpen();
}

struct TextFileReader::Impl {
    QFile file;
    bool first = true;
};

TextFileReader::TextFileReader() : d(std::make_unique<Impl>()) {}

TextFileReader::~TextFileReader() = default;

void TextFileReader::open(const QString& path) {
    close();
    const QString local = FileOps::localPath(path);
    const QFileInfo info(local);
    if (!info.exists())
        raiseFor(Err::FileNotFound, path);
    d->file.setFileName(local);
    if (info.isDir() || !d->file.open(QIODevice::ReadOnly))
        raiseFor(Err::PathFileAccess, path);
    d->first = true;
}

bool TextFileReader::atEnd() const {
    // A reader with no open file counts as at its end, so a loop that tests atEnd stops instead of
    // raising.
    return !d->file.isOpen() || d->file.atEnd();
}

QString TextFileReader::readLine() {
    if (!d->file.isOpen())
        raiseError(Err::BadFileName);
    if (d->file.atEnd())
        raiseError(Err::InputPastEnd);
    QByteArray bytes = d->file.readLine();
    // LF goes first and then one CR, so files with CR LF or LF alone read the same, and a last
    // line without a line end stays whole.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // The UTF-8 byte order mark is dropped from the first line after open; the same bytes at the
    // start of a later line are left for the decoder.
    if (d->first && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    d->first = false;
    return QString::fromUtf8(bytes);
}

void TextFileReader::close() {
    if (d->file.isOpen())
        d->file.close();
}
