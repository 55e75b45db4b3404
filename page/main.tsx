import { render } from 'preact';
import { MainScreen } from './screens/MainScreen';
import './style.css';

render(<MainScreen />, document.getElementById('root')!);
