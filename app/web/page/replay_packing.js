// A replay file packed and unpacked in the page, as the desktop's zlib does it (app/replay/replay.cpp): "BSREPLAY",
// the format byte, the version, the packing byte (0 raw, 1 zlib), the unpacked and the packed size as varints, the
// data, then a CRC-32 of everything before it. The phone build's game has no zlib and records its runs raw; the
// page packs them with the browser's own zlib before it keeps them, so that they take the room a desktop file
// takes, and inflates packed ones for the game to read.
(function () {
  'use strict';
  var RAW = 0, ZLIB = 1;
  var MAGIC = 'BSREPLAY';

  // The CRC-32 of replay.cpp's crc32 (the reflected polynomial 0xEDB88320).
  var table = new Uint32Array(256);
  for (var i = 0; i < 256; ++i) {
    var c = i;
    for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[i] = c;
  }
  function crc32(bytes) {
    var c = 0xffffffff;
    for (var i = 0; i < bytes.length; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  function storedCrc(bytes) {
    return new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(bytes.length - 4, true);
  }

  function pushVarint(out, v) {
    for (; v >= 0x80; v = Math.floor(v / 0x80)) out.push((v % 0x80) | 0x80);
    out.push(v);
  }

  // Where the header's parts are, or null when the bytes are no whole replay file (what the game then says of
  // them is its own business: the page leaves them as they are).
  function header(bytes) {
    if (!(bytes instanceof Uint8Array) || bytes.length < MAGIC.length + 4) return null;
    for (var i = 0; i < MAGIC.length; ++i) if (bytes[i] !== MAGIC.charCodeAt(i)) return null;
    var at = MAGIC.length + 1, end = bytes.length - 4;
    function varint() {
      var v = 0, scale = 1, b;
      do {
        if (at >= end) throw new RangeError('the header ends early');
        b = bytes[at++];
        v += (b & 0x7f) * scale;
        scale *= 0x80;
      } while (b & 0x80);
      return v;
    }
    try {
      var versionLength = varint();
      at += versionLength;
      var packingAt = at;
      if (at >= end) return null;
      var packing = bytes[at++];
      var size = varint(), packedSize = varint();
    } catch (e) {
      return null;
    }
    if (at + packedSize !== end) return null;
    return { packingAt: packingAt, packing: packing, size: size, data: bytes.subarray(at, end) };
  }

  // `bytes` through a CompressionStream or DecompressionStream made by `make`; a browser without one rejects.
  function through(bytes, make) {
    return Promise.resolve().then(function () {
      return new Response(new Blob([bytes]).stream().pipeThrough(make())).arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  }

  window.beamstrikeReplayPacking = {
    crc32: crc32,

    // `bytes` as the desktop would have written the same run: the data packed (CompressionStream's "deflate" is
    // zlib's format, which the desktop's `uncompress` reads), the packing byte, the packed size and the CRC-32
    // rewritten. Anything else comes back as it came: a file already packed, one that is not a whole replay, one
    // whose checksum does not hold (a fresh checksum would hide the damage), and every file in a browser without
    // CompressionStream.
    packed: function (bytes) {
      var h = header(bytes);
      if (typeof CompressionStream === 'undefined' || !h || h.packing !== RAW || h.data.length !== h.size ||
          crc32(bytes.subarray(0, bytes.length - 4)) !== storedCrc(bytes))
        return Promise.resolve(bytes);
      return through(h.data, function () { return new CompressionStream('deflate'); }).then(function (zlib) {
        var head = Array.from(bytes.subarray(0, h.packingAt));
        head.push(ZLIB);
        pushVarint(head, h.size);
        pushVarint(head, zlib.length);
        var out = new Uint8Array(head.length + zlib.length + 4);
        out.set(head);
        out.set(zlib, head.length);
        new DataView(out.buffer).setUint32(out.length - 4, crc32(out.subarray(0, out.length - 4)), true);
        return out;
      }, function () { return bytes; });
    },

    // The packed data of a replay inflated (the browser's own zlib), for the game to read beside the file; null
    // when the file is not packed. Rejects, saying why, when its data does not inflate to the size it says.
    unpacked: function (bytes) {
      var h = header(bytes);
      if (!h || h.packing !== ZLIB) return Promise.resolve(null);
      return through(h.data, function () { return new DecompressionStream('deflate'); }).then(function (data) {
        if (data.length !== h.size)
          throw new Error('its data inflates to ' + data.length + ' bytes where it says ' + h.size);
        return data;
      }, function (e) {
        throw new Error('its packed data does not inflate (' + (e && e.message ? e.message : e) + ')');
      });
    },
  };
})();
