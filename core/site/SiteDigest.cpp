/*
 * Hashes the configuration document of a whole site without building it in one piece. The document
 * is cut into a head with the groups, slices of station entries and a fixed tail; worker threads
 * serialize the slices while the calling thread feeds them to the hash in order. The bytes hashed
 * must be exactly those ofDocument hashes, whatever the slicing and the number of threads. The
 * workers and the hashing loop share the slots, the window and the failure flag under one mutex.
 */
#include "site/SiteDigest.h"

#include "delivery/StationConfig.h"

#include <QThread>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace SiteDigest {

namespace {

const QString kOwnZero = QStringLiteral("CID 0");

// The document of no stations and no groups, around which the stations'
// entries sit.
const QByteArray kEmptyHead = QByteArrayLiteral("{ \"groupsAll\" : [  ], \"ownId\" : 0, \"stationsAll\" : [ ");
// Both texts must match the serializer's output byte for byte, spaces included: entries() cuts by
// their lengths and of() chops this one's length off the head. If the serializer's spacing
// changes, they must change with it.
const QByteArray kTail = QByteArrayLiteral(" ] }");

struct Sha256
{
    Sha256() : ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(ctx); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const QByteArray &bytes) { EVP_DigestUpdate(ctx, bytes.constData(), size_t(bytes.size())); }
    // Closes the hash, so it is called once, after the last add. The 32 bytes of SHA-256 become 64
    // digits.
    QByteArray hex()
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(ctx, md, &n);
        return QByteArray(reinterpret_cast<const char *>(md), int(n)).toHex();
    }
    EVP_MD_CTX *ctx;
};

// The entries of these stations as the document writes them, joined by
// ", "; false when one cannot be built.
bool entries(const QVector<Station> &stations, QByteArray *out)
{
    const std::optional<StationConfig> config = buildStationConfig(kOwnZero, stations, {}, false);
    if (!config)
        return false;
    QByteArray text = serializeStationConfig(*config);
    // The stations' entries between the head and the tail of a document
    // with no groups.
    *out = text.mid(kEmptyHead.size(), text.size() - kEmptyHead.size() - kTail.size());
    return true;
}

} // namespace

QByteArray ofDocument(const QVector<Station> &stations, const QVector<Group> &groups)
{
    const std::optional<StationConfig> config = buildStationConfig(kOwnZero, stations, groups, false);
    if (!config)
        return QByteArray();
    Sha256 sha;
    sha.add(serializeStationConfig(*config));
    return sha.hex();
}

QByteArray of(const QVector<Station> &stations, const QVector<Group> &groups, int threads)
{
    // The head: the groups, and the stations' array opened.
    const std::optional<StationConfig> head = buildStationConfig(kOwnZero, {}, groups, false);
    if (!head)
        return QByteArray();
    QByteArray headText = serializeStationConfig(*head);
    // With no stations the head is already the complete document, tail included.
    if (stations.isEmpty()) {
        Sha256 sha;
        sha.add(headText);
        return sha.hex();
    }
    headText.chop(kTail.size()); // "[  ] }" less " ] }": "[ "

    constexpr int kSlice = 256; // stations a piece
    // Rounded up: 600 stations give (600 + 255) / 256 = 3 pieces, of 256, 256 and 88 stations.
    const int pieces = (stations.size() + kSlice - 1) / kSlice;
    int workers = threads > 0 ? threads : QThread::idealThreadCount();
    workers = std::max(1, std::min({workers, 8, pieces}));

    // Workers write pieces in any order, at most `ahead` past the one being
    // hashed; the hash takes them in order.
    const int ahead = 4 * workers;
    struct Slot
    {
        QByteArray text;
        bool ready = false;
        bool ok = true;
    };
    std::vector<Slot> pieceTexts(static_cast<size_t>(pieces));
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> next{0};
    int hashed = 0;
    bool failed = false;

    const auto work = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= pieces)
                return;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The window bounds how much finished text waits in memory: 8 workers may be 32
                // pieces ahead. The piece the hash waits for is inside the window by definition,
                // so the two sides cannot block each other.
                changed.wait(lock, [&] { return i < hashed + ahead || failed; });
                if (failed)
                    return;
            }
            QByteArray text;
            // Built without the lock, which is what lets the workers run side by side.
            const bool ok = entries(stations.mid(i * kSlice, kSlice), &text);
            {
                std::lock_guard<std::mutex> lock(mutex);
                pieceTexts[size_t(i)].text = std::move(text);
                pieceTexts[size_t(i)].ok = ok;
                pieceTexts[size_t(i)].ready = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t)
        pool.emplace_back(work);

    Sha256 sha;
    sha.add(headText);
    bool ok = true;
    for (int i = 0; i < pieces && ok; ++i) {
        QByteArray text;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return pieceTexts[size_t(i)].ready; });
            ok = pieceTexts[size_t(i)].ok;
            text = std::move(pieceTexts[size_t(i)].text);
            // Moves the window on by one, which may release a worker waiting at its edge.
            hashed = i + 1;
            if (!ok)
                failed = true;
        }
        changed.notify_all();
        if (!ok)
            break;
        // The separator entries() leaves out, since it cuts each slice without its neighbours.
        if (i > 0)
            sha.add(QByteArrayLiteral(", "));
        sha.add(text);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!ok)
            failed = true;
    }
    changed.notify_all();
    // The workers use this function's locals by reference, so they must have ended before any
    // return. After a failure the flag ends those that wait, and the others finish the piece in
    // hand first.
    for (std::thread &t : pool)
        t.join();
    if (!ok)
        return QByteArray();
    sha.add(kTail);
    return sha.hex();
}

} // namespace SiteDigest
