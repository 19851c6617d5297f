// Reads the PNG files the tests compare: 8-bit greyscale, grey + alpha, RGB
// or RGBA, not interlaced (what Chromium's screenshots and the engine's own
// writer produce). Node's built-ins only.
import { inflateSync } from "node:zlib";

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const channelsOfColourType = { 0: 1, 2: 3, 4: 2, 6: 4 };

function paeth(left, up, upLeft) {
  const estimate = left + up - upLeft;
  const toLeft = Math.abs(estimate - left);
  const toUp = Math.abs(estimate - up);
  const toUpLeft = Math.abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Returns { width, height, pixels } with pixels as RGBA bytes, rows from the top.
export function decodePng(bytes) {
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(signature)) throw new Error("not a PNG file");
  let width = 0, height = 0, colourType = -1;
  const data = [];
  for (let offset = 8; offset + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("latin1", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      colourType = body[9];
      if (depth !== 8 || !(colourType in channelsOfColourType) || body[12] !== 0)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}, interlace ${body[12]}`);
    } else if (type === "IDAT") {
      data.push(body);
    } else if (type === "IEND") {
      break;
    }
    offset += 12 + length;
  }
  if (colourType < 0) throw new Error("PNG without a header");
  const channels = channelsOfColourType[colourType];
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  if (raw.length < (stride + 1) * height) throw new Error("PNG data too short");
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? row[x - channels] : 0;
      const up = above[x];
      const upLeft = x >= channels ? above[x - channels] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predictor === undefined) throw new Error(`bad PNG filter ${filter}`);
      row[x] = (source[x] + predictor) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 4);
  for (let index = 0; index < width * height; ++index) {
    const pixel = rows.subarray(index * channels, (index + 1) * channels);
    const grey = channels <= 2;
    pixels[index * 4] = pixel[0];
    pixels[index * 4 + 1] = grey ? pixel[0] : pixel[1];
    pixels[index * 4 + 2] = grey ? pixel[0] : pixel[2];
    pixels[index * 4 + 3] = channels === 2 ? pixel[1] : channels === 4 ? pixel[3] : 255;
  }
  return { width, height, pixels };
}

// How two pictures of one size differ: the share of pixels whose colour
// differs by more than `threshold` in any channel, and the largest difference.
export function comparePictures(first, second, threshold) {
  if (first.width !== second.width || first.height !== second.height)
    throw new Error(`sizes differ: ${first.width}x${first.height} and ${second.width}x${second.height}`);
  let differing = 0, largest = 0;
  const count = first.width * first.height;
  for (let index = 0; index < count; ++index) {
    let pixelLargest = 0;
    for (let channel = 0; channel < 3; ++channel) {
      const difference = Math.abs(first.pixels[index * 4 + channel] - second.pixels[index * 4 + channel]);
      pixelLargest = Math.max(pixelLargest, difference);
    }
    largest = Math.max(largest, pixelLargest);
    if (pixelLargest > threshold) ++differing;
  }
  return { differingShare: differing / count, largest };
}
