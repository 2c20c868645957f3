#include "LargeDatabase.h"

#include "tools/ExampleData.h"

#include "store/Paths.h"

#include <QDir>

#include <cstdio>

bool makeLargeDatabase(const QString &directory, int records, store::Database &db)
{
    store::paths::setProgramDir(directory);
    example::SampleSet sample;
    QString error;
    if (!example::readSample(QStringLiteral(VELT_SOURCE_DIR "/examples/sample"), &sample, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    example::complete(sample);
    const example::SampleSet big = example::enlarge(sample, records);
    if (!example::writeSet(big, QDir(directory).filePath(QStringLiteral("Data")), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    db.setCurrentIC(big.ic);
    return db.OpenDatabase().isEmpty() && db.allAvailable();
}
