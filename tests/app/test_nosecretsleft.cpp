// Vorlet — after Save As then New, and after Open then New, a core image of
// the editor holds neither the password (as UTF-8, UTF-16 or Windows-1252)
// nor the document's text (UTF-8 or UTF-16). The image is taken with gdb's
// gcore, where it is installed, of this very process: the real windows,
// dialogs and prompts, driven key by key as a user types. Last, the same
// for a password a test queues for the save prompt in place of typing it.
//
// The test's own copies would spoil the search, so the password and the
// text exist here only masked, each character unmasked just for the key
// press that types it; the needles are made only once the image is taken.
// SPDX-License-Identifier: MIT
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/editorwindows.h"
#include "app/editpane.h"
#include "app/messageboxes.h"
#include "app/nextanswers.h"
#include "app/vorletapplication.h"
#include "crypto/bitops.h"
#include "editor/documentcommands.h"
#include "modalscript.h"
#include "stx/securetextfile.h"

using namespace vorlet::ui;

namespace {

constexpr char16_t MASK = 0x5A3C;

// A literal masked as the program is compiled: the plain form is nowhere in
// the program's image.
template <size_t N>
struct MaskedLiteral {
    char16_t masked[N - 1];
    consteval MaskedLiteral(const char16_t (&plain)[N])
    {
        for (size_t i = 0; i + 1 < N; ++i)
            masked[i] = static_cast<char16_t>(plain[i] ^ MASK);
    }
};

// A secret held only masked.
class Masked {
public:
    template <size_t N>
    explicit Masked(const MaskedLiteral<N>& literal) : m_masked(literal.masked, N - 1)
    {
    }
    size_t size() const { return m_masked.size(); }
    char16_t at(size_t i) const { return m_masked[i] ^ MASK; }
    // Types it into widget, one key press per character; "\n" is Enter.
    void type(QWidget* widget) const
    {
        for (size_t i = 0; i < size(); ++i) {
            const char16_t c = at(i);
            if (c == u'\n')
                QTest::keyClick(widget, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(QChar(c)), Qt::NoModifier);
        }
    }
    // Whether text, as the pane gives it, is this one.
    bool equals(const QString& text) const
    {
        if (static_cast<size_t>(text.size()) != size())
            return false;
        for (size_t i = 0; i < size(); ++i)
            if (text.at(static_cast<qsizetype>(i)).unicode() != at(i))
                return false;
        return true;
    }
    // The byte forms to look for, made only once the image is taken.
    std::vector<std::pair<std::string, std::string>> needles(bool windows1252) const
    {
        std::u16string plain;
        for (size_t i = 0; i < size(); ++i)
            plain.push_back(at(i));
        const QString q = QString::fromStdU16String(plain);
        std::vector<std::pair<std::string, std::string>> out;
        out.emplace_back("UTF-8", q.toUtf8().toStdString());
        out.emplace_back("UTF-16", std::string(reinterpret_cast<const char*>(plain.data()), plain.size() * 2));
        if (windows1252) {
            std::string legacy;
            for (char16_t c : plain)
                legacy.push_back(c == u'\u00FC' ? '\xFC' : c == u'\u00DF' ? '\xDF' : static_cast<char>(c));
            out.emplace_back("Windows-1252", legacy);
        }
        return out;
    }

private:
    std::u16string m_masked;
};

// Where needle occurs in the file at path: every offset, at most a few.
std::vector<uint64_t> occurrences(const std::string& path, const std::string& needle)
{
    std::vector<uint64_t> found;
    std::ifstream in(path, std::ios::binary);
    constexpr size_t CHUNK = 8 << 20;
    std::string window;
    uint64_t windowStart = 0;
    std::vector<char> buffer(CHUNK);
    while (in && found.size() < 5) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = static_cast<size_t>(in.gcount());
        if (n == 0)
            break;
        // Keep the last needle-1 bytes so a match across chunks is seen.
        const size_t keep = std::min(window.size(), needle.size() - 1);
        windowStart += window.size() - keep;
        window.erase(0, window.size() - keep);
        window.append(buffer.data(), n);
        const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
        for (auto it = window.begin();;) {
            it = std::search(it, window.end(), searcher);
            if (it == window.end())
                break;
            found.push_back(windowStart + static_cast<uint64_t>(it - window.begin()));
            ++it;
        }
    }
    return found;
}

} // namespace

class TestNoSecretsLeft : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<EditorWindows> w;
    std::unique_ptr<ModalScript> script;
    QTemporaryDir dir;
    QString gcore;
    // A password with characters Windows-1252 stores differently, and a
    // text of two lines; nothing anyone else would have in memory.
    static constexpr MaskedLiteral PASSWORD{u"Qz\u00FCrk7\u00DFwv9Jh2pX"};
    static constexpr MaskedLiteral TEXT{
        u"Vorlet core image probe 4b1d: qwzx jkvy fjord\nsecond line 77e2 of the probe text"};
    // Short enough to be held inside a string itself, not on the heap.
    static constexpr MaskedLiteral QUEUED_PASSWORD{u"Wq7\u00FCz3Kx"};
    static constexpr MaskedLiteral CANARY{u"canary \u00FC\u00DF 5e0c 9qjx zzkw heap"};
    const Masked password{PASSWORD};
    const Masked queuedPassword{QUEUED_PASSWORD};
    const Masked canary{CANARY};
    const Masked text{TEXT};

    TfrmMain& main() { return w->frmMain; }
    EditPane& pane() { return *w->frmMain.mTxt; }

    void activate()
    {
        QApplication::setActiveWindow(&main());
        QVERIFY(QTest::qWaitForWindowActive(&main()));
    }

    // The UTF-8 bytes of a secret (no surrogates in these), written straight
    // into the string returned, which the caller wipes: no other copy.
    static std::string utf8Of(const Masked& secret)
    {
        std::string bytes;
        bytes.reserve(3 * secret.size()); // never moved while it grows
        for (size_t i = 0; i < secret.size(); ++i) {
            const char16_t c = secret.at(i);
            if (c < 0x80) {
                bytes.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
                bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
                bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return bytes;
    }

    // Answers a password prompt by typing the password into each field.
    void typePassword()
    {
        script->add([this](QWidget* modal) {
            if (!modal->inherits("Tfrmpwsave") && !modal->inherits("TfrmPwOpen"))
                return false;
            QApplication::setActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                qFatal("the password prompt did not become active");
            QLineEdit* last = nullptr;
            for (const char* name : {"edPw", "edPw2"}) {
                if (auto* field = modal->findChild<QLineEdit*>(QLatin1String(name))) {
                    field->setFocus();
                    password.type(field);
                    last = field;
                }
            }
            QTest::keyClick(last, Qt::Key_Return);
            return true;
        });
    }

    void command(const char* action)
    {
        QMetaObject::invokeMethod(main().findChild<QAction*>(QLatin1String(action)), &QAction::trigger,
                                  Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(script->done() && !main().commands().busy(), 20000);
        // What the command left for later (deferred deletions, timers) runs now.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Takes a core image of this process and checks that it holds neither
    // secret. A canary, held live on the heap in each form while the image
    // is taken, shows that the search would find them.
    void checkCoreImage(const char* after)
    {
        std::vector<std::string> canaries;
        for (const auto& [form, needle] : canary.needles(true))
            canaries.push_back(needle);
        const QString prefix = dir.filePath(QStringLiteral("core"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(gcore, {QStringLiteral("-o"), prefix, QString::number(::getpid())});
        QVERIFY(p.waitForFinished(180000));
        const std::string core = (prefix + QLatin1Char('.') + QString::number(::getpid())).toStdString();
        std::ifstream probe(core, std::ios::binary | std::ios::ate);
        QVERIFY2(probe && probe.tellg() > 0,
                 qPrintable(QStringLiteral("gcore wrote no image: ") + QString::fromLocal8Bit(p.readAll())));
        for (size_t i = 0; i < canaries.size(); ++i) {
            QVERIFY2(!occurrences(core, canaries[i]).empty(), "the search misses a canary on the heap");
            std::fill(canaries[i].begin(), canaries[i].end(), '\0');
        }
        QStringList leaks;
        for (const Masked* secret : {&password, &queuedPassword})
            for (const auto& [form, needle] : secret->needles(true))
                for (uint64_t at : occurrences(core, needle))
                    leaks << QStringLiteral("password (%1) at %2").arg(QLatin1String(form.c_str())).arg(at);
        // The text line by line: each line is unique enough.
        for (const auto& [form, needle] : text.needles(false)) {
            const std::string firstLine = needle.substr(0, form == "UTF-16" ? 2 * 40 : 40);
            for (uint64_t at : occurrences(core, firstLine))
                leaks << QStringLiteral("text (%1) at %2").arg(QLatin1String(form.c_str())).arg(at);
        }
        std::remove(core.c_str());
        QVERIFY2(leaks.isEmpty(),
                 qPrintable(QStringLiteral("after ") + QLatin1String(after) + QStringLiteral(": ") +
                            leaks.join(QStringLiteral(", "))));
    }

private slots:
    void initTestCase()
    {
        gcore = QStandardPaths::findExecutable(QStringLiteral("gcore"));
        if (gcore.isEmpty())
            QSKIP("gdb's gcore is not installed");
        QVERIFY(dir.isValid());
        setBoxObserver([](BoxKind, const QString&, const QString&) { return Answer::No; });
        w = std::make_unique<EditorWindows>();
        script = std::make_unique<ModalScript>();
        main().show();
        activate();
        pane().setFocus();
    }

    void cleanupTestCase()
    {
        script.reset();
        w.reset();
        setBoxObserver({});
    }

    void saveAsThenNew()
    {
        text.type(&pane());
        QVERIFY(text.equals(pane().toPlainText()));
        script->fileDialog(dir.filePath(QStringLiteral("probe.stx")));
        typePassword();
        command("SaveAs1");
        QCOMPARE(main().windowTitle(), QStringLiteral("probe.stx - Vorlet"));
        command("New1");
        QVERIFY(pane().document()->isEmpty());
        checkCoreImage("Save As then New");
    }

    void openThenNew()
    {
        script->fileDialog(dir.filePath(QStringLiteral("probe.stx")));
        typePassword();
        command("Open1");
        QVERIFY(text.equals(pane().toPlainText()));
        command("New1");
        QVERIFY(pane().document()->isEmpty());
        checkCoreImage("Open then New");
    }

    // The save prompt's answer queued, not typed: the queue's copy is
    // wiped once taken, as the prompt's fields are.
    void queuedPasswordSaveAsThenNew()
    {
        text.type(&pane());
        QVERIFY(text.equals(pane().toPlainText()));
        script->fileDialog(dir.filePath(QStringLiteral("queued.stx")));
        std::string utf8 = utf8Of(queuedPassword);
        main().nextAnswers().savePassword(utf8);
        vorlet::secureFill(utf8.data(), 0, utf8.size());
        command("SaveAs1");
        QVERIFY(main().nextAnswers().empty());
        QCOMPARE(main().windowTitle(), QStringLiteral("queued.stx - Vorlet"));
        command("New1");
        QVERIFY(pane().document()->isEmpty());
        checkCoreImage("Save As with a queued password then New");
    }

    // Last, once every image is taken: each file is the text under the very
    // password given (not under what a wiped field or queue held).
    void theFileHoldsTheTextUnderThePasswordTyped_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("queued");
        QTest::newRow("typed") << QStringLiteral("probe.stx") << false;
        QTest::newRow("queued") << QStringLiteral("queued.stx") << true;
    }

    void theFileHoldsTheTextUnderThePasswordTyped()
    {
        QFETCH(QString, file);
        QFETCH(bool, queued);
        vorlet::stx::CipherSet k;
        std::string body;
        const std::vector<vorlet::stx::SecretString> passwords{
            vorlet::stx::SecretString(utf8Of(queued ? queuedPassword : password))};
        const auto result = vorlet::stx::loadDocument(dir.filePath(file).toStdString(), passwords, k.ciphers, k.sha,
                                                      [&](std::string_view p) { body.append(p); }, {});
        QCOMPARE(result.status, vorlet::stx::LoadStatus::Loaded);
        QString expected;
        for (size_t i = 0; i < text.size(); ++i)
            expected += text.at(i) == u'\n' ? QStringLiteral("\r\n") : QString(QChar(text.at(i)));
        QCOMPARE(QString::fromUtf8(body), expected);
    }
};

int main(int argc, char** argv)
{
    VorletApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    TestNoSecretsLeft test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_nosecretsleft.moc"
