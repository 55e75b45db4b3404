import { describe, expect, it, vi } from 'vitest';
import type { JsonAnswer } from '../../bridge/readJson';
import { backupFileName, backupFileText } from './backupFile';
import { resetAllData, MESSAGE_RESET_DONE, MESSAGE_RESET_FAILED, QUESTION_RESET_FIRST, QUESTION_RESET_LAST } from './resetAllData';
import { restoreFromFile, MESSAGE_RESTORE_FAILED, MESSAGE_RESTORED, QUESTION_RESTORE } from './restoreRentals';
import { makeBackup, MESSAGE_BACKUP_READ_FAILED, MESSAGE_BACKUP_SAVED } from './runBackup';
import { saveBackupFile, type BackupTargets, type SaveFilePicker } from './saveBackupFile';

describe('backup file', () => {
  it.each([
    [new Date(2025, 2, 1, 0, 0, 0), 'BACKUP_LOCATIONS_2025-03-01.json'],
    [new Date(2025, 2, 1, 23, 59, 59), 'BACKUP_LOCATIONS_2025-03-01.json'],
    [new Date(2024, 11, 31, 12, 0, 0), 'BACKUP_LOCATIONS_2024-12-31.json'],
  ])('made at %s is named %s', (now, name) => {
    expect(backupFileName(now)).toBe(name);
  });

  it('holds the document indented by two blanks per level', () => {
    expect(backupFileText({ clients: [{ id: 1 }], settings: {} })).toBe(
      '{\n  "clients": [\n    {\n      "id": 1\n    }\n  ],\n  "settings": {}\n}',
    );
  });
});

/** A save-file dialog that records what it is asked and written, or fails as told. */
function recordingPicker(failure?: { at: 'choice' | 'write'; name: string }) {
  const asked: unknown[] = [];
  const written: Blob[] = [];
  const picker: SaveFilePicker = async (options) => {
    asked.push(options);
    if (failure?.at === 'choice') throw new DOMException('refus', failure.name);
    return {
      createWritable: async () => ({
        write: async (data) => {
          if (failure?.at === 'write') throw new DOMException('disque plein', failure.name);
          written.push(data);
        },
        close: async () => undefined,
      }),
    };
  };
  return { picker, asked, written };
}

describe('saving the backup file', () => {
  it.each([
    ['no save-file dialog', null, 'downloaded'],
    ['the dialog writes the file', {}, 'saved'],
    ['the user cancels the dialog', { failure: { at: 'choice', name: 'AbortError' } }, 'cancelled'],
    ['the dialog is refused', { failure: { at: 'choice', name: 'SecurityError' } }, 'downloaded'],
    ['the chosen file cannot be written', { failure: { at: 'write', name: 'NotAllowedError' } }, 'downloaded'],
  ] as const)('%s: %s', async (_case, dialog, outcome) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const recording = dialog ? recordingPicker('failure' in dialog ? dialog.failure : undefined) : null;
    const downloads: [string, string][] = [];
    const targets: BackupTargets = { picker: recording?.picker, download: (text, name) => downloads.push([text, name]) };

    expect(await saveBackupFile('{\n  "a": 1\n}', 'BACKUP_LOCATIONS_2024-05-15.json', targets)).toBe(outcome);

    expect(downloads).toEqual(outcome === 'downloaded' ? [['{\n  "a": 1\n}', 'BACKUP_LOCATIONS_2024-05-15.json']] : []);
    if (recording) {
      expect(recording.asked).toEqual([
        { suggestedName: 'BACKUP_LOCATIONS_2024-05-15.json', types: [{ description: 'Fichier JSON', accept: { 'application/json': ['.json'] } }] },
      ]);
    }
    if (outcome === 'saved') {
      expect(recording!.written).toHaveLength(1);
      expect(recording!.written[0].type).toBe('application/json');
      expect(await recording!.written[0].text()).toBe('{\n  "a": 1\n}');
    }
  });

  it.each([
    ['a failed read writes nothing', { ok: false, status: 500, data: { error: 'disque' } }, 'saved', [MESSAGE_BACKUP_READ_FAILED], false],
    ['a file written through the dialog is announced', { ok: true, status: 200, data: { a: 1 } }, 'saved', [MESSAGE_BACKUP_SAVED], true],
    ['a download is not announced', { ok: true, status: 200, data: { a: 1 } }, 'downloaded', [], true],
  ] as const)('%s', async (_case, answer, how, messages, written) => {
    const shown: string[] = [];
    const files: string[] = [];
    const picker: SaveFilePicker = async () => ({
      createWritable: async () => ({ write: async (data) => void files.push(await data.text()), close: async () => undefined }),
    });
    await makeBackup({
      read: async () => answer as JsonAnswer,
      targets: { picker: how === 'saved' ? picker : undefined, download: (text) => files.push(text) },
      show: (text) => shown.push(text),
      now: new Date(2024, 4, 15, 10),
    });
    expect(shown).toEqual(messages);
    expect(files).toEqual(written ? ['{\n  "a": 1\n}'] : []);
  });
});

/** Steps that log what they do, in order. */
function loggingSteps(answers: boolean[], sendOk: boolean, admitted = true) {
  const log: string[] = [];
  return {
    log,
    steps: {
      passGate: async () => {
        log.push(admitted ? 'gate passed' : 'gate refused');
        return admitted;
      },
      ask: async (question: string) => {
        log.push(`ask ${question}`);
        return answers.shift() ?? false;
      },
      clearChooser: () => void log.push('clear'),
      send: async (text?: string) => {
        log.push(text === undefined ? 'send' : `send ${text}`);
        return sendOk;
      },
      reloadAll: async () => void log.push('reload'),
      reload: async () => void log.push('reload'),
      closeDialog: () => void log.push('close'),
      show: (text: string) => void log.push(`show ${text}`),
    },
  };
}

const readable = (text: string) => ({ text: async () => text });
const unreadable = { text: async (): Promise<string> => Promise.reject(new Error('illisible')) };

describe('restore', () => {
  const gate = 'gate passed';
  it.each([
    ['a refused password clears the chooser and asks nothing more', false, [true], readable('{}'), true, ['gate refused', 'clear']],
    ['Annuler clears the chooser and sends nothing', true, [false], readable('{}'), true, [gate, `ask ${QUESTION_RESTORE}`, 'clear']],
    ['an unreadable file sends and tells nothing', true, [true], unreadable, true, [gate, `ask ${QUESTION_RESTORE}`, 'clear']],
    ['a refused restore is told, nothing is reloaded', true, [true], readable('pas du json'), false,
      [gate, `ask ${QUESTION_RESTORE}`, 'clear', 'send pas du json', `show ${MESSAGE_RESTORE_FAILED}`]],
    ['a restore reloads, closes the dialog, then tells', true, [true], readable('{"rentals":[]}'), true,
      [gate, `ask ${QUESTION_RESTORE}`, 'clear', 'send {"rentals":[]}', 'reload', 'close', `show ${MESSAGE_RESTORED}`]],
  ])('%s', async (_case, admitted, answers, file, sendOk, expected) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { log, steps } = loggingSteps(answers, sendOk, admitted);
    await restoreFromFile(file, steps);
    expect(log).toEqual(expected);
  });
});

describe('reset', () => {
  const gate = 'gate passed';
  const first = `ask ${QUESTION_RESET_FIRST}`;
  const last = `ask ${QUESTION_RESET_LAST}`;
  it.each([
    ['a refused password asks and sends nothing', false, [true, true], true, ['gate refused']],
    ['Annuler at the first question', true, [false], true, [gate, first]],
    ['Annuler at the last question sends nothing', true, [true, false], true, [gate, first, last]],
    ['a refused reset is told and the dialog stays', true, [true, true], false, [gate, first, last, 'send', `show ${MESSAGE_RESET_FAILED}`]],
    ['a reset reloads, closes the dialog, then tells', true, [true, true], true, [gate, first, last, 'send', 'reload', 'close', `show ${MESSAGE_RESET_DONE}`]],
  ])('%s', async (_case, admitted, answers, sendOk, expected) => {
    const { log, steps } = loggingSteps(answers, sendOk, admitted);
    await resetAllData({ ...steps, send: () => steps.send() });
    expect(log).toEqual(expected);
  });
});
