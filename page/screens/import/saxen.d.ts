/** The part of the saxen XML parser (it ships no types) that the .ods reader uses. */
declare module 'saxen' {
  export class Parser {
    on(event: 'openTag', handler: (name: string, attributes: () => Record<string, string>) => void): this;
    on(event: 'closeTag', handler: (name: string) => void): this;
    on(event: 'text', handler: (value: string, decode: (text: string) => string) => void): this;
    on(event: 'error' | 'warn', handler: (failure: Error) => void): this;
    parse(xml: string): this;
  }
}
