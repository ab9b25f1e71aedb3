// Shared levels' links for the browser test: a fragment ("level=...") unpacked to its name, level
// text and recording, and packed again from them, so a test can make the links a player could be
// sent (one without its recording, one of an edited level). The packing is the game's stream
// (src/editor/LevelCodec.cpp) with every byte a literal: any valid stream unpacks the same.
const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const FILE_PREFIX = 'holeway-level 1 ';

function fromBase64Url(text) {
  const out = [];
  let acc = 0, bits = 0;
  for (const c of text) {
    const v = ALPHABET.indexOf(c);
    if (v < 0) throw new Error(`not base64url: ${c}`);
    acc = ((acc << 6) | v) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push((acc >> bits) & 0xff);
    }
  }
  return Buffer.from(out);
}

function toBase64Url(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 3) {
    const n = Math.min(3, bytes.length - i);
    const v = (bytes[i] << 16) | ((n > 1 ? bytes[i + 1] : 0) << 8) | (n > 2 ? bytes[i + 2] : 0);
    for (let k = 0; k <= n; ++k) out += ALPHABET[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

function unpack(s) {
  if (s.subarray(0, 3).toString('latin1') !== 'HL1') throw new Error('not a packed level');
  let p = 3, length = 0;
  for (let shift = 0; ; shift += 7) {
    const b = s[p++];
    length += (b & 0x7f) * 2 ** shift;
    if (!(b & 0x80)) break;
  }
  const out = Buffer.alloc(length);
  let n = 0;
  while (n < length) {
    const flags = s[p++];
    for (let item = 0; item < 8 && n < length; ++item) {
      if (!(flags & (1 << item))) {
        out[n++] = s[p++];
        continue;
      }
      const dist = s[p] | (s[p + 1] << 8), len = s[p + 2] + 4;
      p += 3;
      for (let k = 0; k < len; ++k, ++n) out[n] = out[n - dist];
    }
  }
  return out;
}

function pack(body) {
  const head = [0x48, 0x4c, 0x31];
  for (let n = body.length; ; n = Math.floor(n / 128)) {
    if (n < 0x80) { head.push(n); break; }
    head.push((n % 128) | 0x80);
  }
  const out = [...head];
  for (let i = 0; i < body.length; i += 8) out.push(0, ...body.subarray(i, i + 8));
  return Buffer.from(out);
}

// {name, level, proof} of an export file's text or a link's fragment (with or without '#').
export function readSharedLevel(text) {
  let packed = text.trim();
  if (packed.startsWith(FILE_PREFIX)) packed = packed.slice(FILE_PREFIX.length);
  else packed = packed.replace(/^#?level=/, '');
  return JSON.parse(unpack(fromBase64Url(packed)).toString('utf8'));
}

// The fragment (without '#') of a link sharing {name, level, proof}.
export function linkFragment(shared) {
  const body = Buffer.from(JSON.stringify({ name: shared.name, level: shared.level, proof: shared.proof }), 'utf8');
  return 'level=' + toBase64Url(pack(body));
}
