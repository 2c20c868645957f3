#pragma once

#include <QString>

namespace store {

// The progress window as the long operations of the store see it: a caption and one gauge from
// 0 to a maximum. The shell shows it as TFormProgres; tests record the calls.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};

} // namespace store
