#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

// The files of the user's store (the data folder's, the settings) are opened so that nothing put in their
// place reaches past them. Another user who may write in the folder (a shared or synchronised one) can
// leave there a link to a file of the user's, a pipe or a device. So a link is followed only when it, and
// every link it leads through, is the user's own and it ends in a regular file of theirs; nothing is opened
// in a way that could wait (a pipe with no writer); and only a regular file is used. What is written where
// it stands (the log, the locks, the archive) must moreover be the user's own.
namespace ownfile {

// Larger than any store a person keeps: a file that size is taken for damaged rather than read.
inline constexpr qint64 LargestFile = qint64(256) << 20;

// Why a file was not opened or read.
enum class Refusal {
    None,
    Missing,  // nothing stands there
    Link,     // a link that is not followed
    NotAFile, // a folder, pipe, device or socket
    NotYours, // another user's file, where it would be written in place
    TooLarge, // larger than the reader takes
    System,   // the system refused; the error number tells why
};

// The text that says why, for a message: "it is not a regular file"...
QString reason(Refusal refusal, int error = 0);

// An open file, closed when it goes.
class Opened {
public:
    Opened() = default;
    // An open regular file, as it stood when it was opened; or one refused.
    Opened(int fd, const struct stat& status) : m_fd(fd), m_refusal(Refusal::None), m_status(status) {}
    explicit Opened(Refusal refusal, int error = 0) : m_refusal(refusal), m_error(error) {}
    ~Opened();
    Opened(Opened&& other) noexcept;
    Opened& operator=(Opened&& other) noexcept;
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    explicit operator bool() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    Refusal refusal() const { return m_refusal; }
    int error() const { return m_error; }
    // The file as it stood when it was opened.
    const struct stat& status() const { return m_status; }
    QString why() const { return reason(m_refusal, m_error); }
    // Hands the descriptor over: the caller closes it.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
    Refusal m_refusal = Refusal::Missing;
    int m_error = 0;
    struct stat m_status {};
};

// What a store file at path is read and written as: path itself, or, when path is a link that the user
// owns and that leads (through links of theirs alone) to a regular file of theirs, that file. Any other
// link is not followed: path then names the link itself, which a save replaces.
QString followed(const QString& path);

// Opens the file at path (followed) for reading: only a regular file.
Opened openForReading(const QString& path);
// Opens the file at path (followed) to be written where it stands, with the flags of open(2) (O_CREAT
// makes it, with mode): only a regular file of the user's own.
Opened openInPlace(const QString& path, int flags, mode_t mode = 0600);

// The whole of a file, read as openForReading opens it; refused as TooLarge when it holds more than limit
// bytes.
struct Contents {
    QByteArray bytes;
    Refusal refusal = Refusal::None;
    int error = 0;
    struct stat status {};

    bool ok() const { return refusal == Refusal::None; }
    QString why() const { return reason(refusal, error); }
};
Contents read(const QString& path, qint64 limit = LargestFile);

} // namespace ownfile
