#pragma once

#include <QString>

namespace transfer {

// What the transfers ask and tell the user. The main window answers through its message boxes;
// tests answer as they script, so the transfers run without a window.
class Questions
{
public:
    virtual ~Questions() = default;
    // A message with the information icon and an OK button.
    virtual void information(const QString &text) = 0;
    // A message with the error icon and an OK button.
    virtual void error(const QString &text) = 0;
    // A warning with the buttons OK and Cancel; true for OK.
    virtual bool warningOkCancel(const QString &text) = 0;
    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool confirmYesNo(const QString &text) = 0;
};

} // namespace transfer
