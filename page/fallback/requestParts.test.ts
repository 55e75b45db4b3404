import { describe, expect, it } from 'vitest';
import { percentDecode, requestAddress, strictDecimal } from './requestParts';

describe('request paths', () => {
  it.each([
    ['/native/rentals/12/payment', '/api/rentals/12/payment', {}],
    ['/native/native/x', '/api/native/x', {}],
    ['/api/rentals?paid_today=1&x', '/api/rentals', { paid_today: '1', x: '' }],
    ['/native/rental-movements?text=a+b%20c&text=second&&date=', '/api/rental-movements', { text: 'a+b c', date: '' }],
    ['/native/settings/cl%C3%A9?v=%E2%82%AC', '/api/settings/cl%C3%A9', { v: '€' }],
  ])('%s is read as %s with its parameters', (raw, path, parameters) => {
    const address = requestAddress(raw);
    expect(address.path).toBe(path);
    for (const [name, value] of Object.entries(parameters)) expect(address.query.value(name)).toBe(value);
    expect(address.query.value('absent')).toBe('');
  });

  it.each([
    ['%41%62c', 'Abc'],
    ['%C3%A9t%C3%A9', 'été'],
    ['100%', '100%'],
    ['%zz%4', '%zz%4'],
    ['%C3', '\uFFFD'],
    ['ΟΔΟΣ %CE%A3', 'ΟΔΟΣ Σ'],
  ])('percent-decodes %j as %j', (text, decoded) => {
    expect(percentDecode(text)).toBe(decoded);
  });

  it.each([
    ['12', 12], ['+7', 7], ['-3', -3], ['007', 7], ['9223372036854775807', 9223372036854775807],
    ['', null], ['1.5', null], [' 1', null], ['1e3', null], ['+', null], ['9223372036854775808', null], ['0x10', null],
  ])('reads %j as the whole number %j', (text, value) => {
    expect(strictDecimal(text)).toBe(value);
  });
});
