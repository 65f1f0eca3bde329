#include "platform/OwnFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace ownfile {
namespace {

// More links in a row than anyone sets up by hand.
constexpr int MostLinks = 8;

bool statOfName(const QString& path, struct stat* s) {
    return ::lstat(QFile::encodeName(path).constData(), s) == 0;
}

bool yours(const struct stat& s) {
    return s.st_uid == ::geteuid();
}

// What the link at path points to, as a full path; empty when it cannot be told.
QString linkTarget(const QString& path) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target)) return {};
    const QString text = QFile::decodeName(QByteArray(target, n));
    if (QDir::isAbsolutePath(text)) return QDir::cleanPath(text);
    // Relative to the folder the link stands in, as the system reads it.
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + u'/' + text);
}

// Why an open of target (a name that is not followed) failed with error.
Refusal refusalFor(const QString& target, int error) {
    struct stat there {};
    const bool standing = statOfName(target, &there);
    if (!standing && (error == ENOENT || error == ENOTDIR)) return Refusal::Missing;
    if (standing && S_ISLNK(there.st_mode)) return Refusal::Link;
    if (standing && !S_ISREG(there.st_mode) && (error == EISDIR || error == ENXIO)) return Refusal::NotAFile;
    if (standing && !yours(there) && (error == EACCES || error == EPERM)) return Refusal::NotYours;
    return Refusal::System;
}

// Opens target, a name the system is not to follow, without waiting; only a regular file, and only the
// user's own where mustBeYours.
Opened openName(const QString& target, int flags, mode_t mode, bool mustBeYours) {
    const QByteArray name = QFile::encodeName(target);
    int fd = -1;
    do
        fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return Opened(refusalFor(target, error), error);
    }
    struct stat status {};
    Refusal refusal = Refusal::None;
    int error = 0;
    if (::fstat(fd, &status) != 0) {
        error = errno;
        refusal = Refusal::System;
    } else if (!S_ISREG(status.st_mode)) {
        refusal = Refusal::NotAFile;
    } else if (mustBeYours && !yours(status)) {
        refusal = Refusal::NotYours;
    }
    if (refusal == Refusal::None) return Opened(fd, status);
    ::close(fd);
    return Opened(refusal, error);
}

// Opens path through followed, with what a followed link leads to held to be the user's own.
Opened openFollowed(const QString& path, int flags, mode_t mode, bool mustBeYours) {
    const QString target = followed(path);
    Opened opened = openName(target, flags, mode, mustBeYours || target != path);
    // A link's file that is not the user's (swapped since it was looked at) counts as the link refused.
    if (target != path && opened.refusal() == Refusal::NotYours) return Opened(Refusal::Link);
    return opened;
}

} // namespace

QString reason(Refusal refusal, int error) {
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Missing:
        return QStringLiteral("it is not there");
    case Refusal::Link:
        return QStringLiteral("it is a link that is not followed (the link, or what it leads to, is not a "
                              "regular file of your own)");
    case Refusal::NotAFile:
        return QStringLiteral("it is not a regular file");
    case Refusal::NotYours:
        return QStringLiteral("it belongs to another user");
    case Refusal::TooLarge:
        return QStringLiteral("it is larger than any store could be (%1 MB)").arg(LargestFile >> 20);
    case Refusal::System:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

Opened::~Opened() {
    if (m_fd >= 0) ::close(m_fd);
}

Opened::Opened(Opened&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_refusal(other.m_refusal), m_error(other.m_error),
      m_status(other.m_status) {}

Opened& Opened::operator=(Opened&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_refusal = other.m_refusal;
        m_error = other.m_error;
        m_status = other.m_status;
    }
    return *this;
}

QString followed(const QString& path) {
    struct stat s {};
    if (!statOfName(path, &s) || !S_ISLNK(s.st_mode)) return path;
    QString at = path;
    for (int links = 0; S_ISLNK(s.st_mode); ++links) {
        if (!yours(s) || links == MostLinks) return path;
        at = linkTarget(at);
        if (at.isEmpty() || !statOfName(at, &s)) return path;
    }
    return S_ISREG(s.st_mode) && yours(s) ? at : path;
}

Opened openForReading(const QString& path) {
    return openFollowed(path, O_RDONLY, 0, false);
}

Opened openInPlace(const QString& path, int flags, mode_t mode) {
    return openFollowed(path, flags, mode, true);
}

Contents read(const QString& path, qint64 limit) {
    Contents contents;
    const Opened file = openForReading(path);
    if (!file) {
        contents.refusal = file.refusal();
        contents.error = file.error();
        return contents;
    }
    contents.status = file.status();
    if (file.status().st_size > limit) {
        contents.refusal = Refusal::TooLarge;
        return contents;
    }
    // Read to its end, which may have moved since: never more than limit.
    QByteArray bytes(static_cast<qsizetype>(file.status().st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                contents.refusal = Refusal::TooLarge;
                return contents;
            }
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            contents.refusal = Refusal::System;
            contents.error = errno;
            return contents;
        }
        if (n == 0) break;
        done += n;
    }
    bytes.truncate(done);
    contents.bytes = std::move(bytes);
    return contents;
}

} // namespace ownfile
