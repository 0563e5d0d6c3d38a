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
#include "editor/errorreport.h"
#include "editor/forms.h"

namespace vorlet::ui {
namespace {

namespace box = vorlet::editor::forms::box;

QString boxText(const char* text)
{
    return QString::fromUtf8(text);
}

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
    QPushButton* ok = box.addButton(boxText(box::kOk), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

// A question box with "&Yes" (the default) and "&No", and with Cancel when
// the question may be taken back. Escape presses Cancel where there is one,
// else "&No". Closing the box by its frame presses nothing: that answers
// Cancel where there is one, else neither.
Answer ask(BoxKind kind, QWidget* parent, const QString& text)
{
    const QString caption = boxText(box::kConfirmCaption);
    if (const BoxObserver observer = boxObserver())
        return observer(kind, caption, text);

    const bool cancellable = kind == BoxKind::SaveQuestion;
    CentredMessageBox box(QMessageBox::Question, caption, text, activeParent(parent));
    QPushButton* yes = box.addButton(boxText(box::kYes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(boxText(box::kNo), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancellable ? box.addButton(boxText(box::kCancel), QMessageBox::RejectRole) : no);
    QAbstractButton* pressed = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&pressed](QAbstractButton* button) { pressed = button; });
    box.exec();
    if (pressed == yes)
        return Answer::Yes;
    if (pressed == no)
        return Answer::No;
    return cancellable ? Answer::Cancel : Answer::None;
}

} // namespace

void showError(QWidget* parent, const QString& text)
{
    showOkBox(BoxKind::Error, parent, QMessageBox::Critical, boxText(box::kErrorCaption), text);
}

Answer confirm(QWidget* parent, const QString& text)
{
    return ask(BoxKind::Confirmation, parent, text);
}

Answer askToSave(QWidget* parent, const QString& text)
{
    return ask(BoxKind::SaveQuestion, parent, text);
}

void showInformation(QWidget* parent, const QString& text)
{
    showOkBox(BoxKind::Information, parent, QMessageBox::Information, boxText(box::kInformationCaption), text);
}

void showErrorReport(const QString& text)
{
    const QString shown = QString::fromStdString(vorlet::editor::errorReportText<char>(text.toStdString()));
    showOkBox(BoxKind::ErrorReport, nullptr, QMessageBox::Critical, QApplication::applicationDisplayName(), shown);
}

void setBoxObserver(BoxObserver observer)
{
    boxObserver() = std::move(observer);
}

} // namespace vorlet::ui
