import { describe, expect, it } from 'vitest';
import { COPIES_NEED_THE_APPLICATION } from './routes/copyRoutes';
import { StoreClient } from './testing/storeClient';

describe('routes of the automatic copies in the browser', () => {
  it.each([
    ['GET', '/native/store/condition', undefined],
    ['POST', '/native/store/recover', { name: 'credits-2027-03-14_0815-quotidienne.db' }],
    ['GET', '/native/copies?checked=1', undefined],
    ['POST', '/native/copies/restore', { name: 'credits-2027-03-14_0815-quotidienne.db' }],
    ['GET', '/native/copies/second-folder', undefined],
    ['POST', '/native/copies/second-folder', { folder: '/media/cle' }],
  ])('%s %s is refused with 501 and a French reason, the stored data untouched', async (method, path, body) => {
    const store = new StoreClient();
    await store.ok('POST', '/api/rental-clients', { nom: 'Rakoto', prenoms: 'Jean' });
    expect(await store.call(method, path, body)).toEqual({ status: 501, body: { error: COPIES_NEED_THE_APPLICATION } });
    expect(await store.ok('GET', '/api/rental-clients')).toHaveLength(1);
  });
});
