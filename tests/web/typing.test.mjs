// Typing the nickname as phone keyboards do: the game's text follows the hidden field's value
// whatever changed it (composed words, autocorrect's replacements, deletions that come without
// a key event), as well as plain keys and Return.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { Serve, Launch, OpenPage, LoadGame, Probe, WaitFor, TapWidget, phone } from './harness.mjs';

const server = await Serve(process.env.TOSSTIDE_WEB_BUILD);
const browser = await Launch();
after(async () => { await browser.close(); await server.close(); });

const fieldText = 'Module.dumpFrame().inputField.text';

async function ExpectText(opened, text, what) {
  try {
    await WaitFor(opened.session, `${fieldText} === ${JSON.stringify(text)}`, what, 600);
  } catch (error) {
    assert.fail(`${what}: the field holds ${JSON.stringify(await Probe(opened.session, fieldText))}, not ${JSON.stringify(text)}`);
  }
}

/// The start screen with the nickname field focused and emptied; resolves to the open page.
async function FocusedField() {
  const opened = await OpenPage(browser, phone);
  await LoadGame(opened, server.url);
  if (await Probe(opened.session, 'Module.dumpFrame().screens.includes("instructionScreen")')) {
    await TapWidget(opened, 'InstructionScreen');
    await WaitFor(opened.session, '!Module.dumpFrame().screens.includes("instructionScreen")', 'the instructions to close', 600);
  }
  await TapWidget(opened, 'NicknameField');
  await WaitFor(opened.session, 'Module.dumpFrame().inputField.isFocused && document.activeElement === Module.textField', 'the field to take the keyboard', 600);
  return opened;
}

const send = (opened, method, params) => opened.session.send(method, params);
const compose = (opened, text) => send(opened, 'Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
const commit = (opened, text) => send(opened, 'Input.insertText', { text });
const key = async (opened, name, code) => {
  await send(opened, 'Input.dispatchKeyEvent', { type: 'rawKeyDown', key: name, code: name, windowsVirtualKeyCode: code });
  await send(opened, 'Input.dispatchKeyEvent', { type: 'keyUp', key: name, code: name, windowsVirtualKeyCode: code });
};
// What keyboards do without a key event: select the end of the field and replace or delete it.
const replaceEnd = (opened, count, text) => Probe(opened.session, `(() => {
  const field = Module.textField;
  field.setSelectionRange(field.value.length - ${count}, field.value.length);
  return document.execCommand(${JSON.stringify(text ? 'insertText' : 'delete')}, false, ${JSON.stringify(text)});
})()`);

test('phone: typing follows the field through compositions, replacements and deletions', async () => {
  const opened = await FocusedField();
  const start = await Probe(opened.session, fieldText);
  // Rows: what the keyboard does, then what the game's field holds after it.
  const steps = [
    ['composing "M", "Ma", "Mar" shows the word once', async () => { await compose(opened, 'M'); await compose(opened, 'Ma'); await compose(opened, 'Mar'); }, start + 'Mar'],
    ['committing the composition keeps it', () => commit(opened, 'Mar'), start + 'Mar'],
    ['a second word composed after a space', async () => { await commit(opened, ' '); await compose(opened, 'te'); await compose(opened, 'teh'); await commit(opened, 'teh'); }, start + 'Mar teh'],
    ['autocorrect replaces the last word', () => replaceEnd(opened, 3, 'the'), start + 'Mar the'],
    ['a deletion without a key event', () => replaceEnd(opened, 1, ''), start + 'Mar th'],
    ['a composition that shrinks before its commit', async () => { await compose(opened, 'ab'); await compose(opened, 'a'); await commit(opened, 'a'); }, start + 'Mar tha'],
    ['the Backspace key', () => key(opened, 'Backspace', 8), start + 'Mar th'],
  ];
  for (const [what, act, expected] of steps) {
    await act();
    await ExpectText(opened, expected, what);
  }
  assert.equal(await Probe(opened.session, 'Module.textField.value'), start + 'Mar th', 'the field and the game agree');
  await key(opened, 'Enter', 13);
  await WaitFor(opened.session, '!Module.dumpFrame().inputField.isFocused', 'Return to end the typing', 600);
  assert.equal(await Probe(opened.session, fieldText), start + 'Mar th');
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});

test('phone: the field keeps to the game\'s limit, and deletes from what the game holds', async () => {
  const opened = await FocusedField();
  // Clear whatever name the game gave, by deletions the keyboard sends alone.
  const start = await Probe(opened.session, fieldText);
  if (start.length > 0) await replaceEnd(opened, Array.from(start).length, '');
  await ExpectText(opened, '', 'the name cleared');
  await commit(opened, 'abcdefghijklmnopqrstu');  // 21 characters; the field holds 16
  await ExpectText(opened, 'abcdefghijklmnop', 'the limit');
  await WaitFor(opened.session, 'Module.textField.value === "abcdefghijklmnop"', 'the hidden field to take the game\'s text', 600);
  await replaceEnd(opened, 1, '');
  await ExpectText(opened, 'abcdefghijklmno', 'a deletion at the limit takes the last kept character');
  await compose(opened, 'ä');
  await commit(opened, 'ä');
  await ExpectText(opened, 'abcdefghijklmnoä', 'a composed character at the end');
  assert.deepEqual(opened.faults, []);
  await opened.page.close();
});
