// The firmware upload as a job: the upload image of the last encryption
// run (the context's firmware), cut into chunks of 512 bytes, one message
// per datagram, 120 ms after each and 1000 ms more after the first.
// startLoadFirmware (FirmwareUpload.cpp) starts it.
#pragma once

#include "delivery/FirmwareImage.h"
#include "delivery/NetworkJob.h"

class FirmwareUploadJob final : public NetworkJob
{
public:
    FirmwareUploadJob(QString stationID, bool toEveryStation);

    // Takes the image and its header as they are now; an upload with no
    // image ends at once, sending and saying nothing.
    void prepare() override;
    JobStep step(JobWake how) override;

private:
    enum class Phase : unsigned char { Start, Lock, Chunk, Send, AfterSend, End };
    JobStep end(JobResult::End how, const QString &reason = QString());
    qint64 msLeft() const;

    QString m_stationID;
    bool m_toEveryStation;
    // The target's number as an acknowledgement names it, read when the job
    // is made; empty for every station or an identifier without a number.
    QVector<int> m_ownNumber;
    QByteArray m_image;
    Firmware::UploadHeader m_header;
    bool m_targetKnown = false;
    QVector<int> m_awaited; // whose acknowledgement each chunk makes awaited

    Phase m_phase = Phase::Start;
    int m_chunks = 0;
    int m_chunk = 0;
    int m_sentChunks = 0;
    bool m_allSent = true;
    bool m_firstPauseTaken = false;
    QByteArray m_message;
};
