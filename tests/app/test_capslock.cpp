// Vorlet — the Caps Lock note of the password prompts with a real keyboard:
// an X server (under xvfb-run) whose Caps Lock is pressed with xdotool.
// SPDX-License-Identifier: MIT
#include <memory>

#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "app/capslocknote.h"
#include "app/pwopen.h"
#include "app/pwsave.h"

namespace {

// Presses and releases Caps Lock on the X server's keyboard.
bool pressCapsLock()
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")}) == 0;
}

} // namespace

class TestCapsLock final : public QObject {
    Q_OBJECT

private slots:
    void noteFollowsTheKey_data();
    void noteFollowsTheKey();
};

void TestCapsLock::noteFollowsTheKey_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open prompt") << false;
    QTest::newRow("save prompt") << true;
}

void TestCapsLock::noteFollowsTheKey()
{
    QFETCH(bool, save);
    std::unique_ptr<QDialog> prompt;
    if (save)
        prompt = std::make_unique<Tfrmpwsave>();
    else
        prompt = std::make_unique<TfrmPwOpen>();
    QVERIFY(!vorlet::ui::capsLockIsOn());
    prompt->show();
    QVERIFY(QTest::qWaitForWindowActive(prompt.get()));
    auto* note = prompt->findChild<QLabel*>(QStringLiteral("lblCapsLock"));
    QVERIFY(note && !note->isVisible());
    const int height = prompt->height();

    QVERIFY(pressCapsLock());
    QTRY_VERIFY(note->isVisible());
    QVERIFY(vorlet::ui::capsLockIsOn());
    QCOMPARE(note->text(), QStringLiteral("Caps Lock is on."));
    QTRY_VERIFY(prompt->height() > height);

    QVERIFY(pressCapsLock());
    QTRY_VERIFY(!note->isVisible());
    QVERIFY(!vorlet::ui::capsLockIsOn());
    QTRY_COMPARE(prompt->height(), height);
}

QTEST_MAIN(TestCapsLock)
#include "test_capslock.moc"
