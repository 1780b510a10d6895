// The charging curve as a sound, for whoever cannot see it: two seconds, the
// pitch rising (or, for a reversed bar, falling) as the ddp does, through the
// Web Audio API. Nothing sounds until it is asked for.

/** @typedef {import("./bridge.js").Curve} Curve */

const seconds = 2;
// Two octaves: 0 V at the low end, femmax at the high one.
const lowHertz = 220;
const highHertz = 880;
const loudness = 0.2;
// A short fade at each end, so that the sound neither clicks nor stops dead.
const fadeSeconds = 0.05;

/**
 * The pitch at each of the curve's points, from 0 V to femmax whatever its sign.
 * @param {Curve} curve
 */
export function pitchesOf(curve) {
  return Float32Array.from(curve.volts, (volts) => {
    const share = curve.femmax === 0 ? 0 : Math.min(Math.max(volts / curve.femmax, 0), 1);
    return lowHertz * (highHertz / lowHertz) ** share;
  });
}

/** A player of curves, one sound at a time; the audio is opened at the first one asked. */
export function curveSound() {
  /** @type {AudioContext | null} */
  let audio = null;
  /** @type {OscillatorNode | null} */
  let playing = null;

  function stop() {
    playing?.stop();
    playing = null;
  }

  return {
    /** @param {Curve} curve @param {() => void} ended */
    play(curve, ended) {
      stop();
      audio ??= new AudioContext();
      const start = audio.currentTime + 0.02;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.setValueCurveAtTime(pitchesOf(curve), start, seconds);
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(loudness, start + fadeSeconds);
      gain.gain.setValueAtTime(loudness, start + seconds - fadeSeconds);
      gain.gain.linearRampToValueAtTime(0, start + seconds);
      tone.connect(gain).connect(audio.destination);
      tone.addEventListener("ended", () => {
        if (playing === tone) {
          playing = null;
          ended();
        }
      });
      tone.start(start);
      tone.stop(start + seconds);
      playing = tone;
    },
    stop,
    get playing() {
      return playing !== null;
    },
  };
}
