#include "platform/FileIdentity.h"

#include "platform/OwnFile.h"

#include <QFile>
#include <QHashFunctions>

std::optional<FileIdentity> FileIdentity::of(const QString& path) {
    struct stat s {};
    if (::lstat(QFile::encodeName(ownfile::followed(path)).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return std::nullopt;
    return FileIdentity(s);
}

size_t FileIdentity::hashOf(QByteArrayView bytes) {
    // A fixed seed: the same bytes give the same hash all through the run. Never 0, which means "not told".
    const size_t hash = qHash(bytes, size_t(0x51a3));
    return hash != 0 ? hash : 1;
}
