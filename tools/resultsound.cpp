/*
 * Builds the result sound as an in-memory WAV file. wavImage computes one second of 16-bit samples
 * of a sine tone under an exponential decay, with a short linear fade in and fade out, and wavFile
 * places them after a 44-byte RIFF header, all written little-endian.
 */
#include "resultsound.h"

#include <QDataStream>
#include <QIODevice>
#include <QVector>

#include <cmath>

namespace ResultSound {

namespace {

constexpr int SampleRate = 11025;
constexpr double ToneHz = 1100;

QByteArray wavFile(const QVector<qint16> &samples, int sampleRate)
{
    constexpr quint16 Channels = 1;
    constexpr quint16 BitsPerSample = 16;
    // Mono 16-bit audio takes 2 bytes per sample frame.
    constexpr quint16 BlockAlign = Channels * BitsPerSample / 8;
    const quint32 dataBytes = quint32(samples.size()) * BlockAlign;

    QByteArray image;
    QDataStream out(&image, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts every byte after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, then the samples, so 36 + 22050 = 22086 here.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) /* PCM */ << Channels << quint32(sampleRate)
        << quint32(sampleRate) * BlockAlign << BlockAlign << BitsPerSample;
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 sample : samples)
        out << sample;
    return image;
}

} // namespace

QByteArray wavImage()
{
    const int count = SampleRate;        // one second
    const int attack = SampleRate / 200; // 5 ms, so the start does not click
    const int release = SampleRate / 50; // the last 20 ms taper to silence
    constexpr double Loudest = 0.85 * 32767;
    constexpr double Decay = 4.5; // per second: about 1 % of the start is left at the end
    QVector<qint16> samples(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        double envelope = std::exp(-Decay * t);
        if (i < attack)
            envelope *= double(i) / attack;
        // At the last sample the factor is 0, so the sound ends on exact silence.
        if (i >= count - release)
            envelope *= double(count - 1 - i) / release;
        // Loudest is about 27851, below 32767, so the rounded value always fits in qint16.
        samples[i] = qint16(std::lround(Loudest * envelope * std::sin(2 * M_PI * ToneHz * t)));
    }
    return wavFile(samples, SampleRate);
}

} // namespace ResultSound
