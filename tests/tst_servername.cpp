/*
 * Tests the server-name rules on plain strings, without a window: ServerName::clean,
 * ServerName::proposed, MountTable::parse and DroppedName::serverName. Each data slot pairs inputs
 * with the expected result, and the matching test slot makes one comparison per row. The
 * dropped-file rows all share one parsed mount table and use "PC7" as the local computer's name.
 * Both the parser and the resolver are therefore exercised on the same entries.
 */
#include "droppedname.h"
#include "mounttable.h"
#include "servername.h"

#include <QtTest>

/*!
 * The server name's rules without a window: cleaning, the proposed default, the mount table
 * and the name a dropped file yields.
 */
class TestServerName : public QObject
{
    Q_OBJECT

private slots:
    void cleanCutsAtLineBreak_data();
    void cleanCutsAtLineBreak();
    void proposedDefault_data();
    void proposedDefault();
    void mountInfoIsParsed();
    void droppedFileNamesItsServer_data();
    void droppedFileNamesItsServer();
};

// The name is cut at its first line break of any kind: LF, CR, U+2028 or U+0085. Other control
// characters such as tab, escape and delete are dropped, while the text after them stays.
void TestServerName::cleanCutsAtLineBreak_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain name") << "srv1"
                                << "srv1";
    QTest::newRow("LF") << "srv1\nfailed: x"
                        << "srv1";
    QTest::newRow("CR LF") << "srv1\r\nsrv2"
                           << "srv1";
    QTest::newRow("CR") << "srv1\rsrv2"
                        << "srv1";
    QTest::newRow("Unicode line separator") << QString("srv1") + QChar(0x2028) + "x"
                                            << "srv1";
    QTest::newRow("next line") << QString("srv1") + QChar(0x0085) + "x"
                               << "srv1";
    QTest::newRow("tab and escape dropped") << "s\trv\x1b"
                                               "1"
                                            << "srv1";
    QTest::newRow("delete dropped") << "srv\x7f"
                                       "1"
                                    << "srv1";
    // A break at the very start leaves an empty name.
    QTest::newRow("leading break leaves nothing") << "\nsrv1"
                                                  << "";
    QTest::newRow("blanks and commas stay") << "a b,c"
                                            << "a b,c";
    QTest::newRow("non-Latin letters stay") << "sérveur-Ω"
                                            << "sérveur-Ω";
}

void TestServerName::cleanCutsAtLineBreak()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(ServerName::clean(name), cleaned);
}

// The proposed name is the node value, unless it names this computer with letters compared
// regardless of case. An unset node gives an empty proposal.
void TestServerName::proposedDefault_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("variable unset") << QString() << "PC7"
                                    << "";
    QTest::newRow("names this computer in another case") << "pc7"
                                                         << "PC7"
                                                         << "";
    QTest::newRow("names this computer, German sharp letters") << "STRAßE"
                                                               << "straße"
                                                               << "";
    QTest::newRow("names another computer") << "srv1"
                                            << "PC7"
                                            << "srv1";
    QTest::newRow("no computer name") << "srv1" << QString() << "srv1";
    // The node is cleaned first, so "srv1\nPC7" becomes "srv1", which differs from PC7 and is
    // proposed.
    QTest::newRow("name with a line break") << "srv1\nPC7"
                                            << "PC7"
                                            << "srv1";
    // A 60-character node is proposed whole, without being shortened.
    QTest::newRow("longer than typing allows")
        << QString(60, QLatin1Char('n')) << "PC7" << QString(60, QLatin1Char('n'));
}

void TestServerName::proposedDefault()
{
    QFETCH(QString, node);
    QFETCH(QString, computer);
    QFETCH(QString, proposed);
    QCOMPARE(ServerName::proposed(node, computer), proposed);
}

void TestServerName::mountInfoIsParsed()
{
    // Lines in the mountinfo layout: the fields before " - " include the root (fourth) and the
    // mount point (fifth), and the type and source follow the separator. The number of optional
    // fields such as "shared:20 master:3" varies.
    const QString info = QStringLiteral(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:40 / /mnt/my\\040share rw,relatime shared:20 master:3 - cifs //SRV1/share rw\n"
        "41 22 0:41 /sub /mnt/nfs rw - nfs4 srv1:/export rw\n"
        "broken line\n");
    const QList<MountEntry> entries = MountTable::parse(info);
    // "broken line" yields no entry, so three of the four lines parse.
    QCOMPARE(entries.size(), 3);
    // The octal escape \040 in the mount point is decoded to a space.
    QCOMPARE(entries[1].mountPoint, QStringLiteral("/mnt/my share"));
    QCOMPARE(entries[1].fsType, QStringLiteral("cifs"));
    QCOMPARE(entries[1].source, QStringLiteral("//SRV1/share"));
    QCOMPARE(entries[2].root, QStringLiteral("/sub"));
    QCOMPARE(entries[2].source, QStringLiteral("srv1:/export"));
    // This process's own table holds at least its root.
    QVERIFY(!MountTable::parse(MountTable::readOwn()).isEmpty());
}

void TestServerName::droppedFileNamesItsServer_data()
{
    // One mount table for every row. It holds cifs, smb3, nfs and nfs4 shares, a GVfs mount, a
    // cifs share stacked under an ext4 mount on the same point, an nfs mount inside the cifs one,
    // and an sshfs mount.
    const QList<MountEntry> mounts = MountTable::parse(
        QStringLiteral("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                       "30 22 0:30 / /mnt/cifs rw - cifs //SRV1/share rw\n"
                       "31 22 0:31 / /mnt/deep rw - smb3 //SRV4/share/sub/dir rw\n"
                       "32 22 0:32 / /mnt/nfs rw - nfs srv1:/export rw\n"
                       "33 22 0:33 / /mnt/nfs6 rw - nfs4 [fd00::5]:/export rw\n"
                       "34 22 0:34 / /mnt/byaddress rw - cifs //192.168.7.9/pub rw\n"
                       "35 22 0:35 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                       "36 22 0:36 / /mnt/stacked rw - cifs //OLD/share rw\n"
                       "37 22 0:37 / /mnt/stacked rw - ext4 /dev/sdb1 rw\n"
                       "38 30 0:38 / /mnt/cifs/inner rw - nfs srv3:/x rw\n"
                       "39 22 0:39 / /mnt/sshfs rw - fuse.sshfs me@srv5:/home rw\n"));
    QTest::addColumn<QStringList>("uris");
    QTest::addColumn<QList<MountEntry>>("mounts");
    QTest::addColumn<QString>("server");
    const QString local = QStringLiteral("PC7");
    // Attaches the same mount list to every row, so rows differ only in the dropped URIs and the
    // expected name.
    auto row = [&](const char *name, const QStringList &uris, const QString &server) {
        QTest::newRow(name) << uris << mounts << server;
    };
    row("smb URL", {"smb://SRV1/share/f"}, "SRV1");
    // User, domain and port are stripped from an smb URL, leaving only the host.
    row("smb URL with user and port", {"smb://WORK;me@SRV1:445/share/f"}, "SRV1");
    row("smb URL, escaped host", {"smb://my%20srv/share/f"}, "my srv");
    // An IPv6 host is returned without its brackets, here and in the nfs and GVfs rows.
    row("smb URL by IPv6 address", {"smb://[fd00::5]/share/f"}, "fd00::5");
    // An smb URL with a host but no share names no server.
    row("smb URL without share", {"smb://SRV1"}, "");
    row("smb URL of the share itself", {"smb://SRV1/share"}, "SRV1");
    row("cifs mount", {"file:///mnt/cifs/dir/f.txt"}, "SRV1");
    row("cifs mount point itself", {"file:///mnt/cifs"}, "SRV1");
    row("smb3 mount of a subfolder", {"file:///mnt/deep/f"}, "SRV4");
    row("nfs mount", {"file:///mnt/nfs/f"}, "srv1");
    row("nfs mount by IPv6 address", {"file:///mnt/nfs6/f"}, "fd00::5");
    row("share named by an IP address", {"file:///mnt/byaddress/f"}, "192.168.7.9");
    // For GVfs paths, the server comes from the server= value of an smb-share folder. Other GVfs
    // schemes count as local.
    row("GVfs smb share", {"file:///run/user/1000/gvfs/smb-share:server=srv2,share=public/a/f"},
        "srv2");
    row("GVfs smb share, escaped",
        {"file:///run/user/1000/gvfs/smb-share:domain=W,server=my%20srv,share=p/f"}, "my srv");
    row("GVfs smb share by IPv6 address",
        {"file:///run/user/1000/gvfs/smb-share:server=[fd00::7],share=p/f"}, "fd00::7");
    row("GVfs smb share by IPv6 address, escaped",
        {"file:///run/user/1000/gvfs/smb-share:server=%5Bfd00%3A%3A7%5D,share=p/f"}, "fd00::7");
    row("GVfs, not smb", {"file:///run/user/1000/gvfs/sftp:host=srv2/f"}, local);
    // The deepest mount holding the path decides, so the nested nfs mount wins over the cifs one.
    row("mount inside a mount", {"file:///mnt/cifs/inner/f"}, "srv3");
    // Of two mounts on one point, the later line wins. Here it is ext4, so the file is local.
    row("later mount on the same point", {"file:///mnt/stacked/f"}, local);
    row("sshfs is no share", {"file:///mnt/sshfs/f"}, local);
    row("local file", {"file:///home/me/f.txt"}, local);
    row("local path beside a mount", {"file:///mnt/cifsx/f"}, local);
    // The path is normalised before lookup, so ".." leading out of the mount makes the file local.
    row("dot-dot leaves the mount", {"file:///mnt/cifs/../home/f"}, local);
    // Only the first URI is looked at. Here it is a local file, so the answer is the local name,
    // whatever follows.
    row("three files, the first counts",
        {"file:///home/me/a", "smb://SRV1/share/b", "file:///mnt/nfs/c"}, local);
    row("three files, first on a share",
        {"smb://SRV1/share/b", "file:///home/me/a", "file:///mnt/nfs/c"}, "SRV1");
    // An empty drop gives an empty name, not the local one.
    row("nothing dropped", {}, "");
    const QString longName(60, QLatin1Char('s'));
    row("name longer than 50", {"smb://" + longName + "/share/f"}, longName);
    // The host is percent-decoded and then cut at its line break, as clean does.
    row("line break in an escaped host", {"smb://srv1%0Afailed%3A/share/f"}, "srv1");
    // Only smb and file URIs name a computer. Other schemes give an empty name.
    row("web link names no computer", {"http://srv1/share/f"}, "");
    row("mail address names no computer", {"mailto:me@srv1"}, "");
}

void TestServerName::droppedFileNamesItsServer()
{
    QFETCH(QStringList, uris);
    QFETCH(QList<MountEntry>, mounts);
    QFETCH(QString, server);
    QCOMPARE(DroppedName::serverName(uris, mounts, QStringLiteral("PC7")), server);
}

QTEST_GUILESS_MAIN(TestServerName)
#include "tst_servername.moc"
