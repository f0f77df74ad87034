#pragma once

#include <QString>

#include <cstdint>

// The product's own particulars, shown in the About box and in some tips.
namespace ProductInfo {
inline const QString Author = QStringLiteral("The Quendle Team");
inline const QString Email = QStringLiteral("quendle@example.org");
inline const QString Homepage = QStringLiteral("https://quendle.example.org");
} // namespace ProductInfo

namespace Tips {

constexpr int Count = 20;

// The tip numbered n (1 to 20); empty for any other number.
QString tipText(int n);

// Uniform draws from [0, 1) that start from the same state in every run,
// so two runs show the same tips in the same order.
class Generator
{
public:
    double next();
    // n = integer part of (20 r + 1)
    int nextTipNumber() { return int(Count * next() + 1); }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

} // namespace Tips
