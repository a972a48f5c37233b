#pragma once
// 8-bit rotations of neighbour masks: one quarter turn clockwise is a rotate-left by 2.

class UintExtensions {
 public:
  /// 8-bit rotate-left of value (below 256) by count (0..8); shift counts taken modulo 32.
  static constexpr unsigned RotateLeft(unsigned value, int count) {
    return ((value << (count & 31)) | (value >> ((8 - count) & 31))) & 0xFFu;
  }
  /// 8-bit rotate-right, likewise.
  static constexpr unsigned RotateRight(unsigned value, int count) {
    return ((value >> (count & 31)) | (value << ((8 - count) & 31))) & 0xFFu;
  }
};
