/*
 * Stands in for a progress window in tests, keeping captions in order, the latest values and the
 * number of calls.
 */
#pragma once

#include "store/Progress.h"

#include <QStringList>

// A progress window that records what it was told.
class RecordingProgress : public store::Progress
{
public:
    void setCaption(const QString &caption) override { captions.append(caption); }
    void setMaximum(int maximum) override { this->maximum = maximum; }
    // Counted separately, since repeated calls with the same value leave no other trace.
    void setPosition(int position) override { m_position = position; ++positionCalls; }
    int position() const override { return m_position; }
    void show() override { shown = true; ++showCalls; }
    void close() override { shown = false; ++closeCalls; }

    QStringList captions;
    // Stays -1 until a maximum is set.
    int maximum = -1;
    int positionCalls = 0;
    bool shown = false;
    int showCalls = 0;
    int closeCalls = 0;

private:
    int m_position = 0;
};
