/*
 * Two start-up checks on the data folder, each giving an empty string when the folder passes, or a
 * message whose lines are joined by CRLF. dataFolderRefusal refuses, in order, when an environment
 * path could not be named, when the folder belongs to another effective user, and when every user
 * may write in it. A missing folder or a non-folder passes there. dataFolderFault then makes a
 * missing folder and requires a directory that the user may write in and enter.
 */
#include "platform/DataFolder.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The C library's text for an errno value, decoded from the local 8-bit encoding.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString dataFolderRefusal(const QString& folder) {
    // Checked before the folder itself, so any folder is refused while such a path remains.
    const QStringList unnameable = unnameableEnvironmentPaths();
    if (!unnameable.isEmpty()) {
        return QStringLiteral(
                   "Quorvane cannot name the folder that %1 gives: its name holds bytes that are not "
                   "UTF-8 text, and Quorvane would keep your data in another folder.")
                   .arg(unnameable.join(QStringLiteral(", "))) +
               Crlf +
               QStringLiteral(
                   "Quorvane does not start. Give the folder a name in UTF-8, or point XDG_DATA_HOME "
                   "and XDG_CONFIG_HOME at folders whose names are.");
    }
    struct stat s {};
    // stat follows a link, so the checks below apply to the folder it leads to. A path that is
    // missing or not a folder is left to dataFolderFault.
    if (::stat(QFile::encodeName(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode)) return {};
    // Compared with the effective user ID, so a folder owned by root is refused when the program
    // runs as an ordinary user.
    if (s.st_uid != ::geteuid()) {
        return QStringLiteral("The data folder %1 belongs to another user, who could change what Quorvane "
                              "reads and writes there.")
                   .arg(folder) +
               Crlf +
               QStringLiteral("Quorvane does not start on it. Make the folder yours and yours alone (chown, "
                              "then chmod 700 \"%1\"), or keep your data in a folder of your own.")
                   .arg(folder);
    }
    // Only the bit for other users counts; a folder its group may write in passes.
    if ((s.st_mode & S_IWOTH) != 0) {
        return QStringLiteral("Every user of this computer may write in the data folder %1, and could leave "
                              "there what turns Quorvane's files against you.")
                   .arg(folder) +
               Crlf + QStringLiteral("Quorvane does not start on it. Make the folder yours alone with:") +
               Crlf + QStringLiteral("chmod 700 \"%1\"").arg(folder);
    }
    return {};
}

QString dataFolderFault(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    // The chain stops early: makeFolder runs only when stat fails, and mkdir only when makeFolder
    // fails. If that mkdir succeeds after all, the checks below go on as for a folder that was
    // there.
    struct stat s {};
    // (When the folder could not be made, making its last part tells why.)
    if (::stat(name.constData(), &s) != 0 && !atomicfile::makeFolder(folder) &&
        ::mkdir(name.constData(), 0700) != 0) {
        // errno is saved before building the message can overwrite it.
        const int error = errno;
        return QStringLiteral("The data folder %1 cannot be made (%2).").arg(folder, systemText(error));
    }
    // Stat again, since the folder may just have been made. A file at the path, or a link to one,
    // ends here.
    if (::stat(name.constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return QStringLiteral("The data folder %1 is not a folder.").arg(folder);
    // Creating files needs both write and search permission on the folder.
    if (::access(name.constData(), W_OK | X_OK) != 0) {
        const int error = errno;
        return QStringLiteral("The data folder %1 cannot be written (%2).").arg(folder, systemText(error));
    }
    return {};
}
