#pragma once

// What the benchmarks of the transfers share: a progress window that shows nothing, and the
// large database made by the generator of the sample database.

#include "tools/ExampleData.h"

#include "store/Progress.h"

#include <QString>

#include <cstdio>

namespace bench {

class NoProgress final : public store::Progress
{
public:
    void setCaption(const QString &) override {}
    void setMaximum(int) override {}
    void setPosition(int position) override { m_position = position; }
    int position() const override { return m_position; }
    void show() override {}
    void close() override {}

private:
    int m_position = 0;
};

// The sample database enlarged to this many records in each table, written into the directory;
// its operator number in *ic. False (with the reason printed) when it cannot be made.
inline bool writeLargeDatabase(const QString &directory, int records, QString *ic)
{
    example::SampleSet sample;
    QString error;
    if (!example::readSample(QStringLiteral(VELT_SOURCE_DIR "/examples/sample"), &sample, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    example::complete(sample);
    const example::SampleSet big = example::enlarge(sample, records);
    if (!example::writeSet(big, directory, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    *ic = big.ic;
    return true;
}

} // namespace bench
