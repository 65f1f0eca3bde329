#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // The permission bits, as `stat -c %a` shows them.
    unsigned mode(const QString& name) const {
        struct stat s {};
        return ::stat(QFile::encodeName(path(name)).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
    }
};

// A user other than the one running the tests, as root can make files of.
constexpr uid_t OtherUser = 65534;

// Runs body in a child process in which flock fails as on a file system without whole-file locks; the
// child's exit code, 100 when such a child cannot be made.
int withoutWholeFileLocks(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return 100;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

TEST(AtomicFile, ASaveReplacesTheFileWholeKeepingItsPermissionsAndItsLink) {
    Folder f;
    f.write("data.xml", "old");
    QFile::setPermissions(f.path("data.xml"), QFile::ReadOwner | QFile::WriteOwner);
    atomicfile::write(f.path("data.xml"), "new");
    EXPECT_EQ(f.read("data.xml"), "new");
    EXPECT_EQ(QFile::permissions(f.path("data.xml")) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    // A link is followed: its target gets the content and the link stays a link.
    ASSERT_TRUE(QFile::link(f.path("data.xml"), f.path("link.xml")));
    atomicfile::write(f.path("link.xml"), "through the link");
    EXPECT_TRUE(QFileInfo(f.path("link.xml")).isSymLink());
    EXPECT_EQ(f.read("data.xml"), "through the link");

    // A folder that is missing is made.
    atomicfile::write(f.path("sub/deeper/x.ini"), "x");
    EXPECT_EQ(f.read("sub/deeper/x.ini"), "x");
    EXPECT_EQ(f.names(), QStringList({"data.xml", "link.xml"})) << "no temporary file is left";
}

TEST(AtomicFile, NewFilesAndFoldersAreTheUsersAloneAndAnExistingFileKeepsItsMode) {
    Folder f;
    // Whatever the process's mask lets through, a new file and a folder the save makes are private.
    const mode_t mask = ::umask(0);
    atomicfile::write(f.path("made/items.xml"), "new");
    EXPECT_EQ(f.mode("made/items.xml"), 0600u);
    EXPECT_EQ(f.mode("made"), 0700u);

    // A mode that the user gave a file stays; a private write makes it the user's alone.
    f.write("status.ini", "old");
    ::chmod(QFile::encodeName(f.path("status.ini")).constData(), 0640);
    atomicfile::write(f.path("status.ini"), "again");
    EXPECT_EQ(f.mode("status.ini"), 0640u);
    atomicfile::write(f.path("status.ini"), "secret", atomicfile::Access::Private);
    EXPECT_EQ(f.mode("status.ini"), 0600u);
    EXPECT_EQ(f.read("status.ini"), "secret");
    ::umask(mask);
}

TEST(AtomicFile, OnlyTheLeftoversOfSavesThatEndedAreRemoved) {
    Folder f;
    f.write("items.xml", "kept");
    f.write("items.xml.saving-Ab12Cd", "left by a save that was cut short");
    f.write("items.xml.saving-Zz99zz", "a save still going on");
    f.write("items.xml.backup", "the user's own");
    f.write("items.xml.saving-toolong", "not ours");
    f.write("items.xml.saving-Ab-2Cd", "not ours either");
    f.write("Items.xml.saving-Ab12Cd", "another file's, in a folder that tells cases apart");
    f.write("projects.xml.saving-Ab12Cd", "another file's");
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.path("items.xml.saving-Pipe00")).constData(), 0600), 0);

    const int live = ::open(QFile::encodeName(f.path("items.xml.saving-Zz99zz")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    EXPECT_EQ(atomicfile::removeLeftovers(f.path("items.xml")), 1);
    ::close(live);

    EXPECT_EQ(f.names(), QStringList({"items.xml", "items.xml.backup", "items.xml.saving-Ab-2Cd",
                                      "Items.xml.saving-Ab12Cd", "items.xml.saving-toolong",
                                      "items.xml.saving-Zz99zz", "projects.xml.saving-Ab12Cd"}));
    EXPECT_TRUE(QFileInfo::exists(f.path("items.xml.saving-Pipe00")))
        << "a pipe under a leftover's name is neither waited on nor taken away";
    EXPECT_EQ(atomicfile::removeLeftovers(f.path("items.xml")), 1) << "once the save is over";
    EXPECT_EQ(atomicfile::removeLeftovers(f.path("none/items.xml")), 0);
}

// A link is followed only to a regular file of the user's own, through links of theirs: any other is
// replaced by the file saved, and nothing it points to is touched or made.
TEST(AtomicFile, ASaveFollowsOnlyALinkOfTheUsersOwnToARegularFileOfTheirs) {
    Folder f;
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(f.path("pipe"), f.path("to-pipe.ini")));
    ASSERT_TRUE(QFile::link(f.path("nowhere/made.ini"), f.path("to-nowhere.ini")));
    atomicfile::write(f.path("to-pipe.ini"), "saved");
    atomicfile::write(f.path("to-nowhere.ini"), "saved");
    for (const char* name : {"to-pipe.ini", "to-nowhere.ini"}) {
        EXPECT_FALSE(QFileInfo(f.path(name)).isSymLink()) << name;
        EXPECT_EQ(f.read(name), "saved") << name;
    }
    struct stat pipe {};
    ASSERT_EQ(::lstat(QFile::encodeName(f.path("pipe")).constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode)) << "the pipe stays a pipe";
    EXPECT_FALSE(QFileInfo::exists(f.path("nowhere")));

    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs a second user: run as root";
    f.write("mine", "the user's own");
    ASSERT_TRUE(QFile::link(f.path("mine"), f.path("theirs.ini")));
    ASSERT_EQ(::lchown(QFile::encodeName(f.path("theirs.ini")).constData(), OtherUser, OtherUser), 0);
    atomicfile::write(f.path("theirs.ini"), "saved");
    EXPECT_EQ(f.read("mine"), "the user's own");
    EXPECT_FALSE(QFileInfo(f.path("theirs.ini")).isSymLink());
}

// Where the file system keeps no whole-file locks, no save can be told to be going on by its lock: a
// temporary file nobody has written for longer than any save takes is still cleared away.
TEST(AtomicFile, WhereFilesCannotBeLockedALeftoverNobodyWritesIsStillRemoved) {
    Folder f;
    f.write("items.xml.saving-Ab12Cd", "left by a save that was cut short");
    f.write("items.xml.saving-Zz99zz", "maybe a save going on");
    const timespec longAgo[2] = {{::time(nullptr) - 2 * 3600, 0}, {::time(nullptr) - 2 * 3600, 0}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(f.path("items.xml.saving-Ab12Cd")).constData(), longAgo, 0),
        0);
    const int removed =
        withoutWholeFileLocks([&] { return atomicfile::removeLeftovers(f.path("items.xml")); });
    if (removed == 100) GTEST_SKIP() << "no child without locks can be made here";
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(f.names(), QStringList{"items.xml.saving-Zz99zz"});
}
