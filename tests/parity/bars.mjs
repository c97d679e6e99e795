// How many pixels may differ between the page and the desktop window inside each shown element's
// extent, by pixel ratio and session; an element not listed may differ on MISSING pixels, and
// REST is gamen outside every shown element's extent.
//
// Where the numbers come from: the parity test run with VELMORA_PARITY_MEASURE on a clean tree
// (Debian 12, Qt 6.4's offscreen platform, Debian's Chromium 156), four runs that found the very
// same counts; each bar is that count and a tenth more, at least 2 more, for another machine's
// font engine and rasterizer. The two editions place the figure alike at every ratio (the
// layout's scale times the ratio, the border's rows rounded to whole device pixels), so what
// differs is the captions' and the lines' edges as two rasterizers draw them. Measure again when
// either edition changes what it draws.
export const REST = '(rest)';
export const MISSING = 2;
export const BARS = {
  '1': {
    'start': { 'Line1(0)': 3, 'Line1(2)': 3, 'Label2(0)': 47, 'Label2(1)': 91, 'Label2(2)': 40 },
    'everything': { 'Line1(0)': 84, 'Line1(1)': 18, 'Line1(2)': 8, 'Line2(0)': 20, 'Line2(2)': 6,
      'Label2(0)': 57, 'Label2(1)': 91, 'Label2(2)': 40, 'Label3(1)': 84, 'Label3(2)': 90,
      'Line4(0)': 46, 'Line4(1)': 3, 'Line4(2)': 3, 'Label4': 60, 'Label8(0)': 83,
      'Label8(1)': 28, 'Label8(2)': 77, 'Label8(3)': 77, 'Label8(4)': 77, 'Label8(5)': 27,
      'Line7(0)': 4, 'Line7(1)': 29, 'Line7(2)': 39, 'Line7(4)': 42, 'Line7(8)': 3, 'Line7(9)': 7,
      'Line7(10)': 4 },
    'de-dragged': { 'Line1(0)': 65, 'Line1(1)': 18, 'Line1(2)': 9, 'Line2(0)': 41, 'Line2(2)': 6,
      'Label2(0)': 57, 'Label2(1)': 91, 'Label2(2)': 40, 'Label3(1)': 83, 'Label3(2)': 90,
      'Line4(0)': 14, 'Line4(1)': 3, 'Line4(2)': 3, 'Label4': 59, 'Label8(0)': 156,
      'Label8(1)': 65, 'Label8(2)': 77, 'Label8(3)': 77, 'Label8(4)': 137, 'Label8(5)': 153,
      'Line7(0)': 4, 'Line7(1)': 29, 'Line7(2)': 39, 'Line7(4)': 42, 'Line7(8)': 9, 'Line7(9)': 7,
      'Line7(10)': 7 },
    'copy-moved': { 'Line1(0)': 84, 'Line1(1)': 18, 'Line1(2)': 36, 'Label2(0)': 57,
      'Label2(1)': 91, 'Label2(2)': 40, 'Label3(1)': 84, 'Label3(2)': 90, 'Line4(0)': 20,
      'Line4(1)': 3, 'Line4(2)': 3, 'Label4': 60, 'Line6(0)': 31, 'Line6(1)': 9, 'Line6(2)': 13,
      'Label5(0)': 81, 'Label5(1)': 94, 'Label5(2)': 57, 'Label8(0)': 83, 'Label8(1)': 50,
      'Label8(2)': 77, 'Label8(3)': 77, 'Line7(0)': 63, 'Line7(1)': 29, 'Line7(2)': 39,
      'Line7(4)': 42, 'Line7(8)': 3, 'Line7(9)': 7, 'Line7(10)': 4 },
    'memo': { 'Line1(0)': 53, 'Line1(2)': 7, 'Label2(0)': 57, 'Label2(1)': 91, 'Label2(2)': 40,
      'Label3(1)': 84, 'Label3(2)': 90, 'Label8(0)': 84, 'Label8(1)': 28, 'Label8(2)': 77,
      'Label8(3)': 77, 'Line7(0)': 3, 'Line7(1)': 29, 'Line7(2)': 39, 'Line7(4)': 41,
      'Line7(8)': 3, 'Line7(9)': 7, 'Line7(10)': 4, '(rest)': 3 },
  },
  '1.5': {
    'start': { 'Label2(0)': 18, 'Label2(1)': 17, 'Label2(2)': 29 },
    'everything': { 'Line1(0)': 39, 'Line2(0)': 13, 'Label2(0)': 17, 'Label2(1)': 17,
      'Label2(2)': 29, 'Label3(1)': 3, 'Line4(0)': 11, 'Label8(0)': 49, 'Label8(1)': 58,
      'Label8(2)': 98, 'Label8(3)': 37, 'Label8(4)': 123, 'Label8(5)': 160, 'Line7(4)': 12 },
    'de-dragged': { 'Line1(0)': 109, 'Line1(2)': 6, 'Line2(0)': 42, 'Label2(0)': 17,
      'Label2(1)': 17, 'Label2(2)': 29, 'Label3(1)': 101, 'Label3(2)': 3, 'Line4(0)': 52,
      'Label4': 3, 'Label8(0)': 256, 'Label8(1)': 318, 'Label8(2)': 98, 'Label8(3)': 37,
      'Label8(4)': 253, 'Label8(5)': 238, 'Line7(4)': 12, 'Line7(8)': 28, 'Line7(10)': 38 },
    'copy-moved': { 'Line1(0)': 39, 'Line1(2)': 17, 'Label2(0)': 17, 'Label2(1)': 17,
      'Label2(2)': 29, 'Label3(1)': 3, 'Line4(0)': 3, 'Line6(0)': 19, 'Label5(0)': 19,
      'Label5(1)': 11, 'Label5(2)': 54, 'Label8(0)': 49, 'Label8(1)': 69, 'Label8(2)': 98,
      'Label8(3)': 37, 'Line7(0)': 19, 'Line7(4)': 12 },
    'memo': { 'Line1(0)': 22, 'Label2(0)': 17, 'Label2(1)': 17, 'Label2(2)': 29, 'Label3(1)': 5,
      'Label8(0)': 49, 'Label8(1)': 58, 'Label8(2)': 98, 'Label8(3)': 37, 'Line7(4)': 12,
      '(rest)': 24 },
  },
  '2': {
    'start': { 'Line1(1)': 3, 'Line1(2)': 3, 'Label2(0)': 70, 'Label2(1)': 103, 'Label2(2)': 31 },
    'everything': { 'Line1(0)': 50, 'Line1(1)': 36, 'Line1(2)': 3, 'Line2(0)': 13, 'Line2(1)': 4,
      'Line3(1)': 3, 'Label2(0)': 68, 'Label2(1)': 103, 'Label2(2)': 31, 'Label3(1)': 104,
      'Label3(2)': 125, 'Line3(3)': 3, 'Line4(0)': 29, 'Line4(1)': 3, 'Line4(2)': 4, 'Label4': 60,
      'Label8(0)': 66, 'Label8(1)': 59, 'Label8(2)': 40, 'Label8(3)': 51, 'Label8(4)': 42,
      'Label8(5)': 33, 'Line7(4)': 16, 'Line7(7)': 3 },
    'de-dragged': { 'Line1(0)': 20, 'Line1(1)': 37, 'Line1(2)': 3, 'Line2(0)': 5, 'Line2(1)': 4,
      'Line3(1)': 3, 'Label2(0)': 68, 'Label2(1)': 103, 'Label2(2)': 31, 'Label3(1)': 105,
      'Label3(2)': 171, 'Line3(2)': 3, 'Line4(0)': 14, 'Line4(2)': 3, 'Label4': 98,
      'Label8(0)': 118, 'Label8(1)': 118, 'Label8(2)': 40, 'Label8(3)': 51, 'Label8(4)': 337,
      'Label8(5)': 115, 'Line7(4)': 16, 'Line7(7)': 3, 'Line7(8)': 9, 'Line7(10)': 26 },
    'copy-moved': { 'Line1(0)': 74, 'Line1(1)': 36, 'Line1(2)': 26, 'Line2(1)': 4, 'Line3(1)': 3,
      'Label2(0)': 68, 'Label2(1)': 103, 'Label2(2)': 31, 'Label3(1)': 104, 'Label3(2)': 125,
      'Line3(3)': 3, 'Line4(0)': 15, 'Line4(1)': 3, 'Line4(2)': 4, 'Label4': 60, 'Line6(0)': 38,
      'Line6(1)': 11, 'Line6(2)': 11, 'Label5(0)': 114, 'Label5(1)': 112, 'Label5(2)': 25,
      'Label8(0)': 66, 'Label8(1)': 62, 'Label8(2)': 40, 'Label8(3)': 51, 'Line7(0)': 74,
      'Line7(4)': 16, 'Line7(7)': 3 },
    'memo': { 'Line1(0)': 33, 'Line1(1)': 3, 'Line1(2)': 3, 'Line2(1)': 3, 'Line3(1)': 3,
      'Label2(0)': 68, 'Label2(1)': 103, 'Label2(2)': 31, 'Label3(1)': 105, 'Label3(2)': 125,
      'Line3(3)': 3, 'Label8(0)': 66, 'Label8(1)': 59, 'Label8(2)': 40, 'Label8(3)': 51,
      'Line7(4)': 16, 'Line7(7)': 3, '(rest)': 6 },
  },
};
