#pragma once
// Number helpers of the shared library.
namespace ZDLib::Extensions {

/// True for even numbers, negative ones included.
constexpr bool IsEvenNumber(long long n) {
    return n % 2 == 0;
}

}  // namespace ZDLib::Extensions
