// Vorlet tests — driving the editor's modal windows as a user does: typing
// key by key, file dialogs and password prompts answered in turn. For the
// tests that go through the real dialogs; the others queue their answers
// (TfrmMain::nextAnswers) and show none.
// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Types text into a widget key by key, as a keyboard does; "\n" is Enter.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

/**
 * Answers the modal windows that come up, in order: each step waits for a
 * modal window of its kind and acts on it like a user (typing and Enter).
 */
class ModalScript : public QObject {
public:
    ModalScript()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
    }

    void fileDialog(const QString& path)
    {
        add([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The dialog follows what is typed only while its field has
            // the keyboard focus, as it has for a user; the offscreen
            // platform gives it only to the active window.
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog))
                qFatal("the file dialog did not become active");
            name->setFocus();
            name->clear();
            typeText(name, path);
            // The first Enter may only take the completion the dialog offers.
            for (int i = 0; i < 2 && dialog->isVisible(); ++i) {
                QTest::keyClick(name, Qt::Key_Return);
                if (QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 2000))
                    break;
            }
            if (dialog->isVisible()) {
                auto* box = dialog->findChild<QDialogButtonBox*>();
                QPushButton* ok = box
                    ? box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                  : QDialogButtonBox::Open)
                    : nullptr;
                qFatal("the %s dialog did not take \"%s\" (typed \"%s\", button %s, modal %s)",
                       dialog->acceptMode() == QFileDialog::AcceptSave ? "save" : "open", qPrintable(path),
                       qPrintable(name->text()), ok && ok->isEnabled() ? "enabled" : "disabled",
                       QApplication::activeModalWidget()->metaObject()->className());
            }
            return true;
        });
    }

    void cancelFileDialog()
    {
        add([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog != nullptr;
        });
    }

    void prompt(const char* className, const QString& password)
    {
        add([className, password](QWidget* modal) {
            if (!modal->inherits(className))
                return false;
            QApplication::setActiveWindow(modal);
            if (!QTest::qWaitForWindowActive(modal))
                qFatal("the password prompt did not become active");
            QLineEdit* last = nullptr;
            for (const char* name : {"edPw", "edPw2"}) {
                if (auto* field = modal->findChild<QLineEdit*>(QLatin1String(name))) {
                    field->setFocus();
                    typeText(field, password);
                    last = field;
                }
            }
            QTest::keyClick(last, Qt::Key_Return);
            return true;
        });
    }

    /** Closes a prompt as its title-bar button does, after typing the password (in both fields). */
    void closePrompt(const char* className, const QString& password)
    {
        add([className, password](QWidget* modal) {
            if (!modal->inherits(className))
                return false;
            for (const char* name : {"edPw", "edPw2"}) {
                if (auto* field = modal->findChild<QLineEdit*>(QLatin1String(name)))
                    field->setText(password);
            }
            modal->close();
            return true;
        });
    }

    void savePrompt(const QString& password) { prompt("Tfrmpwsave", password); }
    void openPrompt(const QString& password) { prompt("TfrmPwOpen", password); }

    bool done() const { return m_steps.empty(); }

    /** A step of its own: true when it took the modal window it was given. */
    void add(std::function<bool(QWidget*)> step)
    {
        m_steps.push_back(std::move(step));
        m_timer.start();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_steps.empty() || !modal || !modal->isVisible())
            return;
        auto step = m_steps.front();
        if (step(modal)) {
            m_steps.pop_front();
            m_unexpectedSince.invalidate();
        } else if (!m_unexpectedSince.isValid()) {
            m_unexpectedSince.start();
        } else if (m_unexpectedSince.elapsed() > 10000) {
            // A window nobody answers would block the test for good.
            qFatal("unexpected modal window %s", modal->metaObject()->className());
        }
        if (m_steps.empty())
            m_timer.stop();
    }

    QTimer m_timer;
    QElapsedTimer m_unexpectedSince;
    std::deque<std::function<bool(QWidget*)>> m_steps;
};

} // namespace
