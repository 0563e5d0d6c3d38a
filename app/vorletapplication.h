// Vorlet — the application object: its title, its icon, and the top-level
// error report for failures that no handler caught.
// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace vorlet::ui {

/**
 * The application titled "Vorlet". An exception that escapes an event
 * handler (an I/O error of a save or an open, the About box's file error) is
 * caught here and shown in the top-level error report; the program goes on.
 */
class VorletApplication final : public QApplication {
    Q_OBJECT

public:
    VorletApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vorlet::ui
