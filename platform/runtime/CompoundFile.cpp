#include "CompoundFile.h"

#include <errno.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-impl.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "FileRead.h"
#include "PropertySet.h"
#include "RtError.h"
#include "SaveFile.h"

namespace rt {

namespace {

// Streams larger than this are no part of a report file; reading one would only exhaust memory.
constexpr gsf_off_t kLargestStream = gsf_off_t(1) << 30;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// The read in progress on this thread, for as long as it lasts: GLib's log handler is one for
// the whole process, and the library logs on the thread that called it.
struct ReadInProgress {
    bool reading = false;
    const LibraryNotes* notes = nullptr;  // none: the read takes no notes
};
thread_local ReadInProgress readOfThisThread;

class NotesDuringRead {
public:
    explicit NotesDuringRead(const LibraryNotes& notes)
        : earlier_(std::exchange(readOfThisThread, {true, notes ? &notes : nullptr})) {}
    ~NotesDuringRead() { readOfThisThread = earlier_; }
    NotesDuringRead(const NotesDuringRead&) = delete;
    NotesDuringRead& operator=(const NotesDuringRead&) = delete;

private:
    ReadInProgress earlier_;
};

void forwardLibraryMessage(const gchar* domain, GLogLevelFlags level, const gchar* message,
                           gpointer data);

// GLib's default log handler before ours, set once with ours and never changed.
GLogFunc earlierDefaultHandler() {
    static const GLogFunc earlier = g_log_set_default_handler(forwardLibraryMessage, nullptr);
    return earlier;
}

// During a read only the library runs on its thread, and it logs under "libgsf", under domains
// of its parts ("libgsf:msole"), under none at all (its warning about a child it cannot read),
// or through GLib's own domains: all of it is a note of that read, and a read that takes no
// notes drops it, since standard error is the program's, not the library's. Messages of other
// threads and outside a read go where they went before.
void forwardLibraryMessage(const gchar* domain, GLogLevelFlags level, const gchar* message,
                           gpointer data) {
    const ReadInProgress& read = readOfThisThread;
    if (!read.reading) {
        earlierDefaultHandler()(domain, level, message, data);
        return;
    }
    if (!read.notes) return;
    (*read.notes)(QStringLiteral("%1: %2").arg(QString::fromUtf8(domain ? domain : "libgsf"),
                                               QString::fromUtf8(message ? message : "")));
}

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        earlierDefaultHandler();
        gsf_init();
    });
}

QString messageOf(GError* error) {
    return error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

// The reads of one open compound file, for the library's inputs over it: only the sectors the
// library asks for are read, a window of them at a time (a few, more where a run goes on), so that
// a large file costs what its streams cost, and a read that the system refuses is kept with its
// cause, which the library's own answer (a NULL, or a file "damaged" where a sector was missing)
// would lose.
class SectorReads {
public:
    SectorReads(int descriptor, qint64 size) : descriptor_(descriptor), size_(size) {}

    qint64 size() const { return size_; }
    // The system's cause of the first read that failed, if one did.
    const QString& failure() const { return failure_; }
    bool outOfMemory() const { return outOfMemory_; }
    void setOutOfMemory() { outOfMemory_ = true; }

    // The `count` bytes at `offset` into `out`; false when the file ends before them (it shrank)
    // or a read fails.
    bool copy(qint64 offset, size_t count, guint8* out) {
        // A request no window holds, from the sector it starts in, is read by itself.
        if (qint64(offset % kSector) + qint64(count) > qint64(kLargestWindow))
            return readAt(offset, count, out) == qint64(count);
        if (offset < windowStart_ || offset + qint64(count) > windowStart_ + windowSize_) {
            // A window of a few sectors, twice as large each time the reads go on where the last
            // one ended (a stream's run of sectors), from the sector the request starts in.
            const bool onward = offset == windowStart_ + windowSize_ && windowSize_ > 0;
            windowWanted_ = onward ? std::min(windowWanted_ * 2, kLargestWindow) : kFirstWindow;
            const qint64 start = offset / kSector * kSector;
            const size_t wanted =
                std::min(std::max(windowWanted_, size_t(offset - start) + count), kLargestWindow);
            if (wanted > windowCapacity_) {
                window_.reset(new (std::nothrow) guint8[wanted]);
                windowCapacity_ = window_ ? wanted : 0;
                windowSize_ = 0;
                if (!window_) {
                    outOfMemory_ = true;
                    return false;
                }
            }
            windowStart_ = start;
            windowSize_ = std::max<qint64>(readAt(start, wanted, window_.get()), 0);
            if (offset + qint64(count) > windowStart_ + windowSize_) return false;
        }
        std::memcpy(out, window_.get() + (offset - windowStart_), count);
        return true;
    }

private:
    static constexpr qint64 kSector = 512;
    static constexpr size_t kFirstWindow = 4 * 1024;
    static constexpr size_t kLargestWindow = 64 * 1024;

    // Reads until `count` bytes came, the file ends, or a read fails; what came, or -1.
    qint64 readAt(qint64 offset, size_t count, guint8* out) {
        size_t got = 0;
        while (got < count) {
            const ssize_t read = ::pread(descriptor_, out + got, count - got, offset + qint64(got));
            if (read > 0) {
                got += size_t(read);
            } else if (read == 0) {
                break;
            } else if (errno != EINTR) {
                if (failure_.isEmpty()) failure_ = QString::fromLocal8Bit(std::strerror(errno));
                return -1;
            }
        }
        return qint64(got);
    }

    int descriptor_;
    qint64 size_;
    std::unique_ptr<guint8[]> window_;
    qint64 windowStart_ = 0;
    qint64 windowSize_ = 0;
    size_t windowWanted_ = kFirstWindow;
    size_t windowCapacity_ = 0;
    QString failure_;
    bool outOfMemory_ = false;
};

}  // namespace

// The library's input over SectorReads: it reads at the input's offset, which the library keeps.
struct RtSectorInput {
    GsfInput input;
    SectorReads* reads;
    guint8* buffer;  // what a read without a buffer of the caller's answers with
    size_t bufferSize;
};
struct RtSectorInputClass {
    GsfInputClass inputClass;
};

G_DEFINE_TYPE(RtSectorInput, rt_sector_input, GSF_INPUT_TYPE)

namespace {

GsfInput* newSectorInput(SectorReads* reads) {
    auto* input = static_cast<RtSectorInput*>(g_object_new(rt_sector_input_get_type(), nullptr));
    input->reads = reads;
    gsf_input_set_size(&input->input, reads->size());
    return &input->input;
}

}  // namespace

static void rt_sector_input_init(RtSectorInput* input) {
    input->reads = nullptr;
    input->buffer = nullptr;
    input->bufferSize = 0;
}

static void rt_sector_input_class_init(RtSectorInputClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = [](GObject* object) {
        g_free(reinterpret_cast<RtSectorInput*>(object)->buffer);
        G_OBJECT_CLASS(rt_sector_input_parent_class)->finalize(object);
    };
    klass->inputClass.Dup = [](GsfInput* input, GError**) -> GsfInput* {
        return newSectorInput(reinterpret_cast<RtSectorInput*>(input)->reads);
    };
    klass->inputClass.Read = [](GsfInput* input, size_t count, guint8* buffer) -> const guint8* {
        auto* self = reinterpret_cast<RtSectorInput*>(input);
        if (!buffer) {
            if (self->bufferSize < count) {
                g_free(self->buffer);
                self->buffer = static_cast<guint8*>(g_try_malloc(count));
                self->bufferSize = self->buffer ? count : 0;
                if (!self->buffer) {
                    self->reads->setOutOfMemory();
                    return nullptr;
                }
            }
            buffer = self->buffer;
        }
        return self->reads->copy(input->cur_offset, count, buffer) ? buffer : nullptr;
    };
    // The library keeps the offset and checks it against the size; the reads go there.
    klass->inputClass.Seek = [](GsfInput*, gsf_off_t, GSeekType) -> gboolean { return FALSE; };
}

namespace {

// A failed read or memory that ran out, met by the library while it read `path`, is told as
// such, whatever the library made of it.
void throwReadFailure(const SectorReads& reads, const QString& path) {
    if (reads.outOfMemory()) throw std::bad_alloc();
    if (!reads.failure().isEmpty()) {
        throw ReadError(kErrUnableToOpen, QStringLiteral("%1: %2").arg(path, reads.failure()));
    }
}

// Opens the compound file `input` reads (of `path`); fails with an Error naming the file, or
// with what `reads` met.
GsfPtr<GsfInfile> openCompoundFile(GsfInput* input, const QString& path, const SectorReads* reads) {
    GError* error = nullptr;
    GsfPtr<GsfInfile> infile(gsf_infile_msole_new(input, &error));
    std::unique_ptr<GError, GErrorFree> oleError(error);
    if (reads) throwReadFailure(*reads, path);
    if (!infile) {
        throw Error(
            kErrUnableToOpen,
            QStringLiteral("%1: not a readable compound file: %2").arg(path, messageOf(error)));
    }
    return infile;
}

void writeStream(GsfOutfile* root, const QString& name, const QByteArray& bytes,
                 const QString& path) {
    GsfPtr<GsfOutput> stream(gsf_outfile_new_child(root, name.toUtf8().constData(), FALSE));
    const bool written = stream &&
                         gsf_output_write(stream.get(), static_cast<size_t>(bytes.size()),
                                          reinterpret_cast<const guint8*>(bytes.constData())) &&
                         gsf_output_close(stream.get());
    if (!written) {
        throw Error(kErrRuntimeFailure,
                    QStringLiteral("%1: cannot write the stream %2").arg(path, name));
    }
}

// One value of the summary information and the property id it is written under.
template <class T>
struct SummaryProperty {
    quint32 id;
    T SummaryInformation::*member;
};

}  // namespace

QByteArray summaryInformationStream(const SummaryInformation& info) {
    static constexpr std::array<SummaryProperty<QString>, 8> kTexts{{
        {kPidTitle, &SummaryInformation::title},
        {kPidSubject, &SummaryInformation::subject},
        {kPidAuthor, &SummaryInformation::author},
        {kPidKeywords, &SummaryInformation::keywords},
        {kPidComments, &SummaryInformation::comments},
        {kPidTemplate, &SummaryInformation::templateName},
        {kPidLastSavedBy, &SummaryInformation::lastSavedBy},
        {kPidRevisionNumber, &SummaryInformation::revisionNumber},
    }};
    static constexpr std::array<SummaryProperty<QDateTime>, 3> kDates{{
        {kPidLastPrinted, &SummaryInformation::lastPrinted},
        {kPidCreated, &SummaryInformation::created},
        {kPidLastSaved, &SummaryInformation::lastSaved},
    }};

    PropertySetWriter writer;
    for (const auto& p : kTexts) writer.addText(p.id, info.*p.member);
    // The editing time is a duration held in a file time.
    const quint64 minutes = static_cast<quint64>(std::max<qint64>(info.editTimeMinutes, 0));
    writer.addFileTime(kPidEditTime, minutes * kFileTimeTicksPerMinute);
    for (const auto& p : kDates) {
        writer.addFileTime(p.id, dateTimeToFileTime(info.*p.member));
    }
    return writer.toByteArray(summaryInformationFormatId());
}

bool isCompoundFile(const QByteArray& head) {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    return head.startsWith(QByteArray::fromRawData(kSignature, 8));
}

namespace {

// The stream `streamName` of the compound file `input` reads (of `path`); `reads`, where the
// input reads a file, tells the reads that failed.
std::optional<QByteArray> readStream(GsfInput* input, const QString& path,
                                     const QString& streamName, const LibraryNotes& notes,
                                     const SectorReads* reads) {
    initLibrary();
    const NotesDuringRead during(notes);
    const GsfPtr<GsfInfile> root = openCompoundFile(input, path, reads);
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(root.get(), streamName.toUtf8().constData()));
    if (reads) throwReadFailure(*reads, path);
    if (!stream) return std::nullopt;
    // A storage of that name is no stream.
    if (GSF_IS_INFILE(stream.get()) && gsf_infile_num_children(GSF_INFILE(stream.get())) >= 0) {
        return std::nullopt;
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > kLargestStream) {
        throw Error(
            kErrUnableToOpen,
            QStringLiteral("%1: the stream %2 has an impossible size").arg(path, streamName));
    }
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    const bool read = size == 0 || gsf_input_read(stream.get(), static_cast<size_t>(size),
                                                  reinterpret_cast<guint8*>(bytes.data()));
    if (reads) throwReadFailure(*reads, path);
    if (!read) {
        throw Error(kErrUnableToOpen,
                    QStringLiteral("%1: the stream %2 cannot be read").arg(path, streamName));
    }
    return bytes;
}

}  // namespace

std::optional<QByteArray> readCompoundStream(const QString& path, const QString& streamName,
                                             const LibraryNotes& notes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw Error(kErrUnableToOpen, QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    // The signature is read as any other read of the file, so that one that fails is named as
    // such, of a file whose size the system gives as 0 too.
    readFileBytes(file, path, kCompoundSignatureSize);
    return readCompoundStream(file, path, streamName, notes);
}

std::optional<QByteArray> readCompoundStream(QFile& file, const QString& path,
                                             const QString& streamName, const LibraryNotes& notes) {
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0) {
        throw ReadError(kErrUnableToOpen, QStringLiteral("%1: %2").arg(
                                              path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    SectorReads reads(file.handle(), status.st_size);
    initLibrary();
    const GsfPtr<GsfInput> input(newSectorInput(&reads));
    return readStream(input.get(), path, streamName, notes, &reads);
}

std::optional<QByteArray> readCompoundStream(const QByteArray& file, const QString& path,
                                             const QString& streamName, const LibraryNotes& notes) {
    initLibrary();
    const GsfPtr<GsfInput> input(gsf_input_memory_new(
        reinterpret_cast<const guint8*>(file.constData()), file.size(), FALSE));
    if (!input) throw Error(kErrUnableToOpen, QStringLiteral("%1: cannot be read").arg(path));
    return readStream(input.get(), path, streamName, notes, nullptr);
}

void writeCompoundFile(const QString& path,
                       const std::vector<std::pair<QString, QByteArray>>& streams) {
    initLibrary();
    // The compound file is built in memory and saved whole, so a failure leaves the old file.
    GsfPtr<GsfOutput> memory(gsf_output_memory_new());
    {
        GsfPtr<GsfOutfile> root(gsf_outfile_msole_new(memory.get()));
        if (!root) throw Error(kErrRuntimeFailure, QStringLiteral("%1: cannot build").arg(path));
        for (const auto& [name, bytes] : streams) writeStream(root.get(), name, bytes, path);
        if (!gsf_output_close(GSF_OUTPUT(root.get()))) {
            throw Error(kErrRuntimeFailure, QStringLiteral("%1: cannot build").arg(path));
        }
    }
    const gsf_off_t size = gsf_output_size(memory.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    if (!bytes) throw Error(kErrRuntimeFailure, QStringLiteral("%1: cannot build").arg(path));
    QString cause;
    if (!saveWhole(path, QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size),
                   &cause)) {
        throw Error(kErrRuntimeFailure, QStringLiteral("%1: %2").arg(path, cause));
    }
}

void writeReportFile(const QString& path, const QByteArray& design,
                     const SummaryInformation& info) {
    writeCompoundFile(
        path, {{QString::fromLatin1(kReportDesignStream), design},
               {QString::fromLatin1(kSummaryInformationStream), summaryInformationStream(info)}});
}

}  // namespace rt
