// Vorlet — the modal message boxes of the editor: error, confirmation,
// information, and the top-level error report.
// SPDX-License-Identifier: MIT
#include "app/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include "app/windowplacement.h"

namespace vorlet::ui {
namespace {

BoxObserver& boxObserver()
{
    static BoxObserver observer;
    return observer;
}

// A message box that stands in the middle of the screen rather than over its
// parent. Its size is known only once its own show handler has laid it out,
// so it is moved there after that, before anyone can see it elsewhere.
class CentredMessageBox final : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* parent)
        : QMessageBox(icon, caption, text, NoButton, parent)
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        activateAndCentreOnShow(*this, *event);
    }
};

QWidget* activeParent(QWidget* parent)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// One box with an "OK" button; the observer, when set, sees it instead.
void showOkBox(BoxKind kind, QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    // A copy, so an observer may replace itself while it runs.
    if (const BoxObserver observer = boxObserver()) {
        observer(kind, caption, text);
        return;
    }
    CentredMessageBox box(icon, caption, text, activeParent(parent));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void showError(QWidget* parent, const QString& text)
{
    showOkBox(BoxKind::Error, parent, QMessageBox::Critical, QStringLiteral("Error"), text);
}

Answer confirm(QWidget* parent, const QString& text)
{
    const QString caption = QStringLiteral("Confirm");
    if (const BoxObserver observer = boxObserver())
        return observer(BoxKind::Confirmation, caption, text);

    CentredMessageBox box(QMessageBox::Question, caption, text, activeParent(parent));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    // Escape clicks "&No", which reports itself here; closing the box by its
    // title-bar button clicks nothing, and that answers neither.
    QAbstractButton* pressed = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&pressed](QAbstractButton* button) { pressed = button; });
    box.exec();
    if (pressed == yes)
        return Answer::Yes;
    if (pressed == no)
        return Answer::No;
    return Answer::None;
}

Answer askToSave(QWidget* parent, const QString& text)
{
    const QString caption = QStringLiteral("Confirm");
    if (const BoxObserver observer = boxObserver())
        return observer(BoxKind::SaveQuestion, caption, text);

    CentredMessageBox box(QMessageBox::Question, caption, text, activeParent(parent));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape, and closing the box by its frame, take back the request that
    // asked: nothing is lost by a key meant to leave.
    box.setEscapeButton(cancel);
    QAbstractButton* pressed = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&pressed](QAbstractButton* button) { pressed = button; });
    box.exec();
    if (pressed == yes)
        return Answer::Yes;
    if (pressed == no)
        return Answer::No;
    return Answer::Cancel;
}

void showInformation(QWidget* parent, const QString& text)
{
    showOkBox(BoxKind::Information, parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

void showErrorReport(const QString& text)
{
    const QString shown = text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
    showOkBox(BoxKind::ErrorReport, nullptr, QMessageBox::Critical, QApplication::applicationDisplayName(), shown);
}

void setBoxObserver(BoxObserver observer)
{
    boxObserver() = std::move(observer);
}

} // namespace vorlet::ui
