// The chosen voice drawn: its algorithm (operators, which modulates which, the
// carriers, feedback) and each operator's envelope over time with its frequency and
// level; beside a converted voice the other side's envelopes overlaid, so that what
// the conversion changed is seen. Every figure comes from the engine (drawVoice in
// player_engine.js), by its laws; this only lays the figures out as SVG.
const SVG = 'http://www.w3.org/2000/svg';
const GRAPH_WIDTH = 200;
const GRAPH_HEIGHT = 72;
const LOWEST_DECIBELS = 96;
const BOX = 26;         // an operator's box in the algorithm diagram
const GAP = 14;

function svg(name, attributes = {}, ...children) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, `${value}`);
  made.append(...children);
  return made;
}

const operatorsOf = (mask) => [0, 1, 2, 3, 4, 5].filter((k) => mask & (1 << k));

// Rows from the carriers (row 0) up: an operator stands one row above the highest it
// modulates.
function rowsOf(drawing) {
  const rows = new Array(drawing.operatorCount).fill(0);
  for (let pass = 0; pass < drawing.operatorCount; ++pass) {
    drawing.operators.forEach((op, target) => {
      for (const k of operatorsOf(op.modulators)) rows[k] = Math.max(rows[k], rows[target] + 1);
    });
  }
  return rows;
}

function algorithmDiagram(drawing) {
  const rows = rowsOf(drawing);
  const height = (Math.max(...rows) + 1) * (BOX + GAP) + GAP;
  const columns = new Map();
  const place = [];
  // Within a row, operators left to right from the lowest number.
  for (let k = 0; k < drawing.operatorCount; ++k) {
    const column = columns.get(rows[k]) ?? 0;
    columns.set(rows[k], column + 1);
    place[k] = { x: GAP + column * (BOX + GAP), y: height - (rows[k] + 1) * (BOX + GAP) };
  }
  const width = GAP + Math.max(...columns.values()) * (BOX + GAP) + GAP;
  const lines = [];
  drawing.operators.forEach((op, target) => {
    for (const k of operatorsOf(op.modulators)) {
      lines.push(svg('line', { class: 'wire', x1: place[k].x + BOX / 2, y1: place[k].y + BOX,
        x2: place[target].x + BOX / 2, y2: place[target].y }));
    }
  });
  const boxes = drawing.operators.map((op, k) => {
    const carrier = Boolean(drawing.carriers & (1 << k));
    const group = svg('g', { class: carrier ? 'operator carrier' : 'operator', 'data-operator': k + 1,
      'data-modulates': drawing.operators.map((other, t) => (other.modulators & (1 << k) ? t + 1 : 0))
        .filter(Boolean).join(' ') });
    group.append(svg('rect', { x: place[k].x, y: place[k].y, width: BOX, height: BOX, rx: 3 }),
      svg('text', { x: place[k].x + BOX / 2, y: place[k].y + BOX / 2 + 4, 'text-anchor': 'middle' }, `${k + 1}`));
    return group;
  });
  const from = place[drawing.feedbackFrom - 1];
  const into = place[drawing.feedbackInto - 1];
  const feedback = drawing.feedback > 0 || drawing.feedbackFrom === drawing.feedbackInto
    ? [svg('path', { class: 'feedback', 'data-from': drawing.feedbackFrom, 'data-into': drawing.feedbackInto,
      d: `M ${from.x + BOX} ${from.y + BOX / 2} h ${GAP / 2} V ${into.y - GAP / 3} H ${into.x + BOX / 2} V ${into.y}` })]
    : [];
  const carriersLine = svg('line', { class: 'out', x1: GAP / 2, x2: width - GAP / 2, y1: height - GAP / 2,
    y2: height - GAP / 2 });
  const picture = svg('svg', { viewBox: `0 0 ${width} ${height}`, width, height, role: 'img',
    'aria-label': `Algorithm ${drawing.algorithm}: carriers ${operatorsOf(drawing.carriers).map((k) => k + 1).join(', ')}`
      + `, feedback ${drawing.feedback} from operator ${drawing.feedbackFrom} into ${drawing.feedbackInto}` },
  ...lines, ...feedback, ...boxes, carriersLine);
  picture.classList.add('algorithm');
  return picture;
}

const rounded = (n) => Math.round(n * 10000) / 10000;

function envelopeLine(op, seconds, side) {
  const x = (s) => rounded((s / seconds) * GRAPH_WIDTH);
  const y = (db) => rounded((-db / LOWEST_DECIBELS) * GRAPH_HEIGHT);
  return svg('polyline', { class: `envelope ${side}`, points: op.points.map((p) => `${x(p.seconds)},${y(p.decibels)}`).join(' '),
    'data-breakpoints': op.points.map((p) => `${rounded(p.seconds)},${rounded(p.decibels)}`).join(' '),
    'data-key-off': op.keyOff });
}

const frequencyText = (op) => (op.fixed ? `${Math.round(op.frequency * 100) / 100} Hz` : `ratio ${op.frequency.toFixed(2)}`);

// One operator's graph: its envelope (and the other side's), its frequency and level.
function operatorGraph(k, op, other, seconds, sides) {
  const figure = document.createElement('figure');
  figure.className = 'operator-graph';
  figure.dataset.operator = k + 1;
  const lines = [envelopeLine(op, seconds, sides.shown)];
  if (other) lines.unshift(envelopeLine(other, seconds, sides.other));
  const keyOff = op.points[op.keyOff];
  const marker = svg('line', { class: 'key-off', x1: rounded((keyOff.seconds / seconds) * GRAPH_WIDTH), y1: 0,
    x2: rounded((keyOff.seconds / seconds) * GRAPH_WIDTH), y2: GRAPH_HEIGHT });
  const picture = svg('svg', { viewBox: `0 0 ${GRAPH_WIDTH} ${GRAPH_HEIGHT}`, width: GRAPH_WIDTH, height: GRAPH_HEIGHT,
    role: 'img', 'aria-label': `Operator ${k + 1} envelope` }, marker, ...lines);
  const caption = document.createElement('figcaption');
  caption.textContent = `OP${k + 1}: ${frequencyText(op)}, level ${op.outputLevel}`
    + (other ? ` (${sides.otherName}, OP${other.number}: ${frequencyText(other)}, level ${other.outputLevel})` : '');
  figure.append(picture, caption);
  return figure;
}

// drawing: the chosen side's; beside: the other side's { drawing, operatorOf(k) } (its
// operator set beside the chosen side's operator k, -1 for none), or null; names:
// { shown, other } as read ("the DX9 result", "the original").
export function showVoiceDrawing(container, drawing, beside, names) {
  const other = beside?.drawing;
  if (!drawing) {
    container.replaceChildren();
    return;
  }
  other?.operators.forEach((op, k) => { op.number = k + 1; });
  const all = [drawing, other].filter(Boolean).flatMap((d) => d.operators);
  const seconds = Math.max(0.1, ...all.map((op) => op.points.at(-1).seconds)) * 1.05;
  const sides = { shown: 'shown', other: 'other', otherName: names.other };
  const graphs = drawing.operators.map((op, k) => operatorGraph(k, op, other?.operators[beside.operatorOf(k)],
    seconds, sides));
  const legend = document.createElement('p');
  legend.className = 'note';
  legend.textContent = `Algorithm ${drawing.algorithm}, feedback ${drawing.feedback}. Envelopes over `
    + `${Math.round(seconds * 100) / 100} s from key on at middle C, velocity 100, level from full (top) to 96 dB down;`
    + ' the upright line is the key off'
    + (other ? `; solid: ${names.shown}, dashed: ${names.other}.` : '.');
  const graphsShown = document.createElement('div');
  graphsShown.className = 'operator-graphs';
  graphsShown.append(...graphs);
  container.replaceChildren(algorithmDiagram(drawing), graphsShown, legend);
}
