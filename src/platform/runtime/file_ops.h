#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// File and folder operations with the program's error numbers (53 not found, 58 exists, 75 access, 76 path).
namespace FileOps {

// The path with backslashes taken as folder separators, so "images\\x.jpg" and "images/x.jpg" name the
// same file. Every function here applies it to the paths it is given.
QString localPath(const QString& path);

bool exists(const QString& path); // a file or a folder
bool isDirectory(const QString& path);
void makeDirectory(const QString& path); // raises 75 when it cannot be made
void deleteFile(const QString& path);    // raises 53 when missing, 75 when it cannot be removed; the name may
                                         // hold the wildcards * and ? (every match is removed)
void copyFile(const QString& source, const QString& target); // replaces target; raises 53 / 75
void renameFile(const QString& from, const QString& to);     // raises 53 / 58 / 75
QString currentDirectory();
// Names (without folder) of the files of `folder` that match a wildcard pattern such as "00000042.*",
// in name order.
QStringList findFiles(const QString& folder, const QString& pattern);

} // namespace FileOps

// A text file written line by line, each line ended by CR LF, in UTF-8.
class TextFileWriter {
public:
    TextFileWriter();
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void open(const QString& path); // creates or truncates; raises 75 / 76
    void writeLine(const QString& line = {});
    void close(); // raises 75 when the lines could not all be written
    bool isOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads a text file line by line (CR LF or LF line ends), UTF-8.
class TextFileReader {
public:
    TextFileReader();
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    void open(const QString& path); // raises 53 when missing
    bool atEnd() const;
    QString readLine(); // raises 62 (input past end of file) at the end
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
