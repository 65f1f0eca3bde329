/*
 * Tests the single-instance lock taken on a settings file and, when given, on a data folder: which
 * state a second lock reports, how a lock left by a process that is gone is taken over, how paths
 * are resolved so that links and other spellings of the same file collide, and how lock files that
 * are not the user's regular files are refused. A lock is released when its InstanceLock object is
 * destroyed, so the tests use scopes to end a holder. Lock files are held open read-only, and a
 * child process started by the holder does not keep the lock.
 */
#include "platform/InstanceLock.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(InstanceLock, OneCopyPerSettingsFileAndALockOfAGoneCopyIsTakenOver) {
    QTemporaryDir dir;
    const QString settings = dir.path() + QStringLiteral("/config/Quorvane.ini");
    {
        const InstanceLock first(settings);
        EXPECT_EQ(first.state(), InstanceLock::State::Held) << "the folder is made when it is not there";
        const InstanceLock second(settings);
        EXPECT_EQ(second.state(), InstanceLock::State::HeldElsewhere);
        EXPECT_EQ(InstanceLock(dir.path() + QStringLiteral("/other.ini")).state(), InstanceLock::State::Held)
            << "another settings file is another world";
    }
    // The three holders were destroyed at the end of the scope, releasing their locks.
    EXPECT_EQ(InstanceLock(settings).state(), InstanceLock::State::Held) << "given back when the copy ends";

    // A copy that was killed left its lock behind; its process is gone.
    QFile left(InstanceLock::lockPath(settings));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // A lock file of the shape the lock writes: a process number, the program name and this
    // machine's host name, one per line; the test expects no process with that number to be
    // running, so the next lock treats the file as stale and takes it over.
    left.write("2147483646\nQuorvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    left.close();
    EXPECT_EQ(InstanceLock(settings).state(), InstanceLock::State::Held);
}

TEST(InstanceLock, ASecondCopyOnTheSameSettingsOrDataIsRefusedWhateverPathItWasGiven) {
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString settings = root + QStringLiteral("config/Quorvane.ini");
    const QString data = root + QStringLiteral("data/");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("config")));
    QFile(settings).open(QIODevice::WriteOnly);
    // Three links: one to the settings file, one to its folder and one to a settings file that
    // does not exist yet.
    ASSERT_TRUE(QFile::link(settings, root + QStringLiteral("link.ini")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("config"), root + QStringLiteral("configs")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("config/New.ini"), root + QStringLiteral("new.ini")));

    const InstanceLock first(settings, data);
    ASSERT_EQ(first.state(), InstanceLock::State::Held);
    EXPECT_TRUE(QFileInfo(data).isDir()) << "a data folder not made yet is made to hold the lock";
    // Masks the group and other bits of Qt's permission flags: the data folder made must grant
    // neither any access.
    EXPECT_EQ(QFileInfo(data).permissions() & 0x0077, QFileDevice::Permissions());
    ASSERT_TRUE(QFile::link(root + QStringLiteral("data"), root + QStringLiteral("datalink")));
    // Builds a second lock from two paths under root and returns its state; the lock is released
    // when the temporary is destroyed.
    const auto second = [&](const char* settingsPath, const char* dataFolder) {
        return InstanceLock(root + QLatin1String(settingsPath), root + QLatin1String(dataFolder)).state();
    };
    // The same settings file, through a link to it or to its folder, or spelled otherwise.
    EXPECT_EQ(second("link.ini", "other/"), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(second("configs/Quorvane.ini", "other/"), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(second("data/../config//Quorvane.ini", "other/"), InstanceLock::State::HeldElsewhere);
    // Other settings that name the same data folder.
    EXPECT_EQ(second("other.ini", "data"), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(second("other.ini", "datalink/"), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(second("other.ini", "config/../data/"), InstanceLock::State::HeldElsewhere);
    EXPECT_EQ(second("other.ini", "other/"), InstanceLock::State::Held) << "another store is another world";
    {
        // A settings file not made yet, through a link that already points at it.
        const InstanceLock fresh(root + QStringLiteral("new.ini"), root + QStringLiteral("fresh/"));
        ASSERT_EQ(fresh.state(), InstanceLock::State::Held);
        // The fresh lock resolved its link to config/New.ini before that file existed, so the
        // direct path collides with it.
        EXPECT_EQ(second("config/New.ini", "other/"), InstanceLock::State::HeldElsewhere);
    }
    // A data folder that cannot be made holds no lock; the settings' lock still does.
    QFile(root + QStringLiteral("plain")).open(QIODevice::WriteOnly);
    // plain is a regular file, so plain/data/ cannot be made and only the settings lock is taken;
    // third.ini is free, so the state is Held.
    EXPECT_EQ(second("third.ini", "plain/data/"), InstanceLock::State::Held);
}

TEST(InstanceLock, NoLockFileIsHeldOpenForWritingSoThatItsFolderCanBeMadeReadOnly) {
    QTemporaryDir dir;
    const InstanceLock lock(dir.path() + QStringLiteral("/Quorvane.ini"),
                            dir.path() + QStringLiteral("/data"));
    ASSERT_EQ(lock.state(), InstanceLock::State::Held);
    // (A file system with a file open for writing refuses to be remounted read-only.)
    int held = 0;
    for (const QFileInfo& fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System)) {
        // The fd links in /proc point at resolved paths, so the temporary folder is compared in
        // canonical form; only descriptors inside it are counted.
        if (!fd.symLinkTarget().startsWith(QFileInfo(dir.path()).canonicalFilePath())) continue;
        ++held;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd.fileName());
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        const QByteArray flags = info.readAll().split('\n').value(1); // "flags:\t0100000" (octal)
        // O_ACCMODE keeps only the access-mode bits of the octal flags, which must be O_RDONLY.
        EXPECT_EQ(flags.mid(flags.indexOf('\t') + 1).toInt(nullptr, 8) & O_ACCMODE, O_RDONLY)
            << fd.symLinkTarget();
    }
    // Two lock files are expected open: one for the settings and one for the data folder.
    EXPECT_EQ(held, 2);
}

TEST(InstanceLock, AFolderWhereNoLockCanBeMadeLetsTheProgramGoOn) {
    QTemporaryDir dir;
    // A plain file used as the settings folder, so no lock file can be created under it and the
    // state is Unavailable rather than Held or Refused.
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings "folder" is a plain file: nothing can be made in it.
    EXPECT_EQ(InstanceLock(blocker.fileName() + QStringLiteral("/Quorvane.ini")).state(),
              InstanceLock::State::Unavailable);
}

TEST(InstanceLock, AProgramStartedByTheHolderDoesNotKeepTheLockAfterIt) {
    QTemporaryDir dir;
    const QString settings = dir.path() + QStringLiteral("/Quorvane.ini");
    QProcess child;
    {
        const InstanceLock holder(settings);
        ASSERT_EQ(holder.state(), InstanceLock::State::Held);
        // The child outlives the holder's scope; it is killed only after the next lock has been
        // checked.
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(child.waitForStarted());
    }
    EXPECT_EQ(InstanceLock(settings).state(), InstanceLock::State::Held)
        << "a tour or an article still open must not keep the next start out";
    child.kill();
    child.waitForFinished();
}

// A lock file that is no regular file of the user's own is neither waited on (a pipe), followed (a link)
// nor written (another user's): the lock is refused, and the program says so.
TEST(InstanceLock, ALockFileThatIsNoRegularFileOfTheUsersIsRefused) {
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data/");
    const QString settings = dir.path() + QStringLiteral("/Quorvane.ini");
    ASSERT_TRUE(QDir().mkpath(data));
    const QByteArray lock = QFile::encodeName(InstanceLock::dataLockPath(data));
    // A pipe where the data folder's lock file goes; the lock must refuse it without blocking on
    // it and report its path as the blocker.
    ASSERT_EQ(::mkfifo(lock.constData(), 0600), 0);
    {
        const InstanceLock refused(settings, data);
        EXPECT_EQ(refused.state(), InstanceLock::State::Refused);
        EXPECT_EQ(refused.blockingPath(), InstanceLock::dataLockPath(data));
    }

    if (::geteuid() != 0) GTEST_SKIP() << "another user's lock file needs a second user: run as root";
    ASSERT_EQ(::unlink(lock.constData()), 0);
    QFile theirs(QFile::decodeName(lock));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("their own\n");
    theirs.close();
    // Only root may give a file to another user.
    ASSERT_EQ(::chown(lock.constData(), 65534, 65534), 0);
    EXPECT_EQ(InstanceLock(settings, data).state(), InstanceLock::State::Refused);
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirs.readAll(), "their own\n");
}
