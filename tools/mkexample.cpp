// Writes the sample operator database from its readable source: the eight tables
// <IČ>-1.dbf ... <IČ>-8.dbf of a fictional operator, whose records pass the checks of their
// sheets. With --records N every table gets N records, for the benchmarks.
//
// usage: mkexample <source dir> <target dir> [--records N]

#include "ExampleData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    int records = 0;
    const qsizetype option = args.indexOf(QStringLiteral("--records"));
    if (option >= 0) {
        bool ok = false;
        records = args.value(option + 1).toInt(&ok);
        if (!ok || records < 1) {
            std::fprintf(stderr, "mkexample: --records takes a number of records\n");
            return 2;
        }
        args.remove(option, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mkexample <source dir> <target dir> [--records N]\n");
        return 2;
    }

    example::SampleSet set;
    QString error;
    if (!example::readSample(args.at(0), &set, &error)) {
        std::fprintf(stderr, "mkexample: %s\n", qPrintable(error));
        return 1;
    }
    example::complete(set);
    if (records > 0)
        set = example::enlarge(set, records);
    if (!example::writeSet(set, args.at(1), &error)) {
        std::fprintf(stderr, "mkexample: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
