/*
 * Works out the folders and paths the program uses: its own folder (which tests can override),
 * paths relative to it, resolved paths, the home and desktop data folders, and which of an old or
 * new folder holds a file. Environment paths are read as file names are, and any whose bytes do
 * not read back the same are remembered under a mutex for unnameableEnvironmentPaths. Only the
 * override and that list are kept between calls; everything else is worked out anew each time.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Empty while no override is set.
QString g_programFolder;
std::mutex g_unnameableLock;
QStringList g_unnameable;
} // namespace

QString withTrailingSlash(const QString& folder) {
    if (folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

QString programFolder() {
    if (!g_programFolder.isEmpty()) return g_programFolder;
    // applicationDirPath needs the application object to exist.
    if (QCoreApplication::instance()) return withTrailingSlash(QCoreApplication::applicationDirPath());
    // Before the application object is made: where the system says the program is.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return withTrailingSlash(program.isEmpty() ? QDir::currentPath() : QFileInfo(program).absolutePath());
}

void setProgramFolder(const QString& folder) {
    // An empty folder clears the override.
    g_programFolder = folder.isEmpty() ? QString() : withTrailingSlash(folder);
}

QString inProgramFolder(const QString& folder) {
    if (QDir::isAbsolutePath(folder)) return folder;
    return programFolder() + folder;
}

QString resolvedPath(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    QStringList below; // the names under the part that is there
    // Climbs from the full path until a part exists, gathering the missing names. For example,
    // with only /a there, /a/b/c keeps "b" and "c" and gives the canonical /a plus "/b/c". A
    // dangling link is followed at most 39 times; past that its name counts as missing.
    for (int links = 0;;) {
        const QFileInfo info(at);
        if (info.exists()) {
            const QString there = info.canonicalFilePath();
            at = there.isEmpty() ? at : there;
            break;
        }
        if (info.isSymLink() && ++links < 40) { // pointing at what is not there (yet)
            at = info.symLinkTarget();
            continue;
        }
        below.prepend(info.fileName());
        at = info.absolutePath();
    }
    return below.isEmpty() ? at : QDir::cleanPath(at + u'/' + below.join(u'/'));
}

QString environmentPath(const char* name) {
    const QByteArray bytes = qgetenv(name);
    const QString path = QFile::decodeName(bytes);
    // Bytes that decode and re-encode differently cannot be named as they are.
    if (QFile::encodeName(path) != bytes) {
        const std::lock_guard<std::mutex> guard(g_unnameableLock);
        const QString entry = QString::fromLatin1(name) + QStringLiteral("=") + path;
        // Each variable and path is listed once, however often it is read.
        if (!g_unnameable.contains(entry)) g_unnameable.append(entry);
    }
    return path;
}

QStringList unnameableEnvironmentPaths() {
    const std::lock_guard<std::mutex> guard(g_unnameableLock);
    return g_unnameable;
}

QString homeFolder() {
    const QString home = environmentPath("HOME");
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

QString desktopDataFolder() {
    QString base = environmentPath("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = homeFolder() + QStringLiteral("/.local/share");
    return withTrailingSlash(base) + QStringLiteral("Quorvane/");
}

QString folderInUse(const QString& newFolder, const QString& oldFolder, const QString& fileName) {
    // For example, a file only in the old folder, which the user owns and may write in, keeps the
    // old folder; once the new one holds it too, the new one wins.
    if (QFileInfo::exists(oldFolder + fileName) && !QFileInfo::exists(newFolder + fileName) &&
        ownWritableFolder(oldFolder))
        return oldFolder;
    return newFolder;
}

bool ownWritableFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat s {};
    // The folder must be owned by the effective user, who needs write and search permission on it;
    // stat follows links.
    return ::stat(name.constData(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == ::geteuid() &&
           ::access(name.constData(), W_OK | X_OK) == 0;
}
