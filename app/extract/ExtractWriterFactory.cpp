/*
 * Builds the default writer factory for Extract. Three adapters put the concrete text, document
 * and database writers behind the Extract writer interfaces, and each forwards its calls
 * unchanged. Each factory entry makes a fresh adapter from the run, so every writer takes the
 * run's options, reporter and, where it needs them, its log or database session when it is built.
 */
#include "ExtractWriterFactory.h"

#include "DatabaseWriter.h"
#include "DocxWriter.h"
#include "ExtractRun.h"
#include "TvdWriter.h"

namespace tav::extract {

using namespace core;
using namespace doctext;
using namespace database;
using namespace word;

namespace {

// Owns its TvdWriter by value, so the writer and its body faults live exactly as long as this
// adapter.
class TextOutput final : public ExtractTextWriter {
public:
    TextOutput(ExtractRun& run, TvdWriter::OutputOpener openOutput)
        : writer_(run.options(), run.reporter(), std::move(openOutput)) {}
    bool init(const QString& fileName, const QString& outputFolder, const QString& reportPath,
              QString* error) override {
        return writer_.init(fileName, outputFolder, reportPath, error);
    }
    bool writeReport(const tvReport& report, const QString& fileName, QString* error) override {
        return writer_.writeReport(report, fileName, error);
    }
    // Hands back a copy of the writer's list, since the interface returns the list by value.
    QStringList bodyFaults() const override { return writer_.bodyFaults(); }
    void cleanUp() override { writer_.cleanUp(); }

private:
    TvdWriter writer_;
};

class DocumentOutput final : public ExtractWordWriter {
public:
    // Unlike the text writer, the document writer is also given the run log.
    explicit DocumentOutput(ExtractRun& run) : writer_(run.options(), run.log(), run.reporter()) {}
    bool init(const QString& fileName, const QString& outputFolder, const QString& reportPath,
              const QString& templateName, QString* error) override {
        return writer_.init(fileName, outputFolder, reportPath, templateName, error);
    }
    bool writeReport(const tvReport& report, const QString& fileName, QString* error) override {
        return writer_.writeReport(report, fileName, error);
    }
    void closeDocument() override { writer_.closeDocument(); }

private:
    DocxWriter writer_;
};

// The writer is held through a pointer so that one initializer can choose between its two
// constructors.
class DatabaseOutput final : public ExtractDatabaseWriter {
public:
    // Through the run's session; a run without one gives the writer a session of its own.
    explicit DatabaseOutput(ExtractRun& run)
        : writer_(run.databaseSession()
                      ? std::make_unique<DatabaseWriter>(run.options().ReportOwner,
                                                         *run.databaseSession())
                      : std::make_unique<DatabaseWriter>(run.options().ReportOwner, run.log(),
                                                         run.reporter())) {}
    bool writeReport(const tvReport& report, const QString& fileName, const QString& databasePath,
                     const QString& reportPath, QString* error) override {
        return writer_->writeReport(report, fileName, databasePath, reportPath, error);
    }

private:
    std::unique_ptr<DatabaseWriter> writer_;
};

}  // namespace

// The opener is passed to TvdWriter as given; defaultExtractWriters calls this with the run alone.
std::unique_ptr<ExtractTextWriter> makeTextWriter(ExtractRun& run,
                                                  TvdWriter::OutputOpener openOutput) {
    return std::make_unique<TextOutput>(run, std::move(openOutput));
}

// ExtractDriver::writeOutputs calls these entries once per report, so each report gets new
// writers.
ExtractWriterFactory defaultExtractWriters() {
    return {
        [](ExtractRun& run) { return makeTextWriter(run); },
        [](ExtractRun& run) { return std::make_unique<DocumentOutput>(run); },
        [](ExtractRun& run) { return std::make_unique<DatabaseOutput>(run); },
    };
}

}  // namespace tav::extract
